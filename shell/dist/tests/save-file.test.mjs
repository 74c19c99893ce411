// Downloads of generated files: what the link carries, what the user is told and when, the address
// revoked later.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DOWNLOAD_EVENT } from './build-settings.mjs';
import { loadPage } from './page-source.mjs';

// Just enough of a document and of URL to watch the temporary link and the program's reports;
// `inProgram` adds the desktop program's bridge.
function browserStandIns({ inProgram = false } = {}) {
  const seen = { clicked: [], revoked: [], blobs: new Map(), body: [], toasts: [], listeners: new Map() };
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
    addEventListener: (type, fn) => seen.listeners.set(fn, type),
    removeEventListener: (type, fn) => seen.listeners.delete(fn),
  };
  const URL = {
    createObjectURL(blob) {
      const url = 'blob:' + seen.blobs.size;
      seen.blobs.set(url, blob);
      return url;
    },
    revokeObjectURL: (url) => seen.revoked.push(url),
  };
  const globals = { document, URL, Blob, toast: (message, { kind }) => seen.toasts.push([message, kind]) };
  if (inProgram) globals.__SHELL_INTERNALS__ = { invoke: () => Promise.reject(new Error('not used')) };
  // What the program dispatches when a download ended.
  const report = (detail) => {
    for (const [fn, type] of [...seen.listeners]) if (type === DOWNLOAD_EVENT) fn({ detail });
  };
  return { seen, globals, report };
}

test('in a browser the text is offered under its name as UTF-8, announced at once and its address freed 2 s later', async () => {
  const { seen, globals } = browserStandIns();
  const page = loadPage(['ui/save-file.js'], { globals });
  page.run(`saveFile('Kelbo Time Tracker März 2026.csv', '\\uFEFF"a";"ä"', 'text/csv')`);

  assert.deepEqual(seen.clicked, [{ href: 'blob:0', download: 'Kelbo Time Tracker März 2026.csv', inBody: true }]);
  assert.deepEqual(seen.body, [], 'the link is removed again');
  const blob = seen.blobs.get('blob:0');
  assert.equal(blob.type, 'text/csv;charset=utf-8');
  assert.deepEqual(Buffer.from(await blob.arrayBuffer()), Buffer.from('\uFEFF"a";"ä"', 'utf8'));
  assert.deepEqual(seen.toasts, [['Datei geladen: Kelbo Time Tracker März 2026.csv', 'note']]);
  assert.equal(seen.listeners.size, 0, 'nothing waits for a report');

  page.clock.advance(1999);
  assert.deepEqual(seen.revoked, []);
  page.clock.advance(1);
  assert.deepEqual(seen.revoked, ['blob:0']);
});

test('in the desktop program the user is told only what the program reports for that download', () => {
  const name = 'Sicherung.json';
  const cases = [
    {
      what: 'saved under another name',
      reports: [{ source: 'blob:0', saved: true, name: 'Sicherung (1).json', folder: '/home/eva/Downloads' }],
      toasts: [['Datei geladen: Sicherung (1).json – in /home/eva/Downloads', 'note']],
    },
    {
      what: 'not saved',
      reports: [{ source: 'blob:0', saved: false, reason: 'der Ordner /x kann nicht angelegt werden (Not a directory)' }],
      toasts: [['Datei nicht gespeichert: Sicherung.json – der Ordner /x kann nicht angelegt werden (Not a directory)', 'warning']],
    },
    {
      what: 'reports for other downloads and broken ones pass by',
      reports: [{ source: 'blob:7', saved: true, name: 'x.json', folder: '/tmp' }, 'no JSON'],
      toasts: [],
    },
  ];
  for (const c of cases) {
    const { seen, globals, report } = browserStandIns({ inProgram: true });
    const page = loadPage(['ui/save-file.js'], { globals });
    page.run(`saveFile(${JSON.stringify(name)}, '{}', 'application/json')`);
    assert.deepEqual(seen.clicked, [{ href: 'blob:0', download: name, inBody: true }], c.what);
    assert.deepEqual(seen.toasts, [], c.what + ': nothing is claimed at the hand-over');
    for (const detail of c.reports) report(typeof detail === 'string' ? detail : JSON.stringify(detail));
    // a second report for the same download says nothing more
    report(JSON.stringify(c.reports[0]));
    assert.deepEqual(seen.toasts, c.toasts, c.what);
  }
});
