// Downloads of generated files: what the link carries, the toast at once, the address revoked later.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadPage } from './page-source.mjs';

// Just enough of a document and of URL to watch the temporary link.
function browserStandIns() {
  const seen = { clicked: [], revoked: [], blobs: new Map(), body: [], toasts: [] };
  const body = {
    appendChild(el) {
      seen.body.push(el);
      el.parent = body;
    },
  };
  const document = {
    body,
    createElement: (tag) => ({
      tag,
      click() {
        seen.clicked.push({ href: this.href, download: this.download, inBody: seen.body.includes(this) && this.parent === body });
      },
      remove() {
        seen.body.splice(seen.body.indexOf(this), 1);
      },
    }),
  };
  const URL = {
    createObjectURL(blob) {
      const url = 'blob:' + seen.blobs.size;
      seen.blobs.set(url, blob);
      return url;
    },
    revokeObjectURL: (url) => seen.revoked.push(url),
  };
  return { seen, globals: { document, URL, Blob, toast: (message) => seen.toasts.push(message) } };
}

test('the text is offered under its name as UTF-8, announced at once and its address freed 2 s later', async () => {
  const { seen, globals } = browserStandIns();
  const page = loadPage(['ui/save-file.js'], { globals });
  page.run(`saveFile('Kelbo Time Tracker März 2026.csv', '\\uFEFF"a";"ä"', 'text/csv')`);

  assert.deepEqual(seen.clicked, [{ href: 'blob:0', download: 'Kelbo Time Tracker März 2026.csv', inBody: true }]);
  assert.deepEqual(seen.body, [], 'the link is removed again');
  const blob = seen.blobs.get('blob:0');
  assert.equal(blob.type, 'text/csv;charset=utf-8');
  assert.deepEqual(Buffer.from(await blob.arrayBuffer()), Buffer.from('\uFEFF"a";"ä"', 'utf8'));
  assert.deepEqual(seen.toasts, ['Datei geladen: Kelbo Time Tracker März 2026.csv']);

  page.clock.advance(1999);
  assert.deepEqual(seen.revoked, []);
  page.clock.advance(1);
  assert.deepEqual(seen.revoked, ['blob:0']);
});
