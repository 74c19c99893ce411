// The desktop integration script's text rewriting, run on the script as the program embeds it: the
// script goes into a bare context whose document holds nothing but a list of text nodes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const SCRIPT = fs.readFileSync(
  path.resolve(import.meta.dirname, '../../../../build/shell/host/integration/desktop-integration.js'), 'utf8');
const VERSION = SCRIPT.match(/const VERSION = '([^']+)'/)[1];

// Runs the script's page adjustments over text nodes holding `texts`; each node counts its writes.
function rewriteInPage(texts) {
  const nodes = texts.map((text) => {
    const node = { writes: 0 };
    Object.defineProperty(node, 'nodeValue', {
      get: () => text,
      set: (value) => {
        text = value;
        node.writes++;
      },
    });
    return node;
  });
  let parsed;
  const inert = { setProperty() {}, appendChild() {} };
  const document = {
    readyState: 'loading',
    addEventListener: (type, listener) => {
      if (type === 'DOMContentLoaded') parsed = listener;
    },
    createElement: () => ({ style: inert }),
    head: inert,
    body: { querySelectorAll: () => [], style: inert },
    querySelectorAll: () => [],
    // The document has its logo flip already.
    querySelector: () => ({}),
    images: [],
    createTreeWalker: () => {
      let next = 0;
      return { nextNode: () => nodes[next++] ?? null };
    },
  };
  const context = {
    document,
    location: { href: 'kelbo://localhost/' },
    setTimeout: () => {},
    MutationObserver: class { observe() {} },
    NodeFilter: { SHOW_TEXT: 4 },
    getComputedStyle: () => ({}),
  };
  context.window = context;
  vm.runInNewContext(SCRIPT, context);
  parsed();
  return nodes;
}

const dot = '\u00b7';
const REWRITINGS = [
  // The version after the word reads as the product's when neither a point nor a digit follows.
  ['Version 1.0', `Version ${VERSION}`],
  ['Version 1.0.1 ist da', `Version ${VERSION} ist da`],
  ['Version 1.0.0', `Version ${VERSION}`],
  ['Version 1.0.2', 'Version 1.0.2'],
  ['Version 1.0.10', 'Version 1.0.10'],
  ['Seit Version 1.0.1.', 'Seit Version 1.0.1.'],
  ['Version 1.0 und Version 1.0.1', `Version ${VERSION} und Version ${VERSION}`],
  [`Version 2.3 ${dot} Web`, `Version 2.3 ${dot} Windows`],
  [`Version 1.0 ${dot} Browser`, `Version ${VERSION} ${dot} Windows`],
  [`Version 2.3 ${dot} Webseite`, `Version 2.3 ${dot} Webseite`],
  ['Webversion: Jetzt laden', 'Jetzt laden'],
  ['Webversion.  Mehr', 'Mehr'],
  ['Fertig. Die Mac-App folgt bald. Danke', 'Fertig. Danke'],
  ['Daten bleiben in diesem Browser', 'Daten bleiben auf diesem PC'],
  ['Läuft in deinem Browser.', 'Läuft auf diesem PC.'],
  ['Test im Browser', 'Test in der App'],
  ['Fehler (Internet oder Browser blockiert die Anfrage)', 'Fehler (bitte Internet prüfen)'],
  ['Bitte neu laden und Chrome oder Safari nutzen.', 'Bitte neu laden.'],
  [`Kelbo ${dot} Windows ${dot} macOS`, `Kelbo ${dot} Windows`],
  [`Kelbo ${dot} macOS ${dot} Windows`, `Kelbo ${dot} Windows`],
  // A text that is only a platform-and-version label, its white space kept.
  [`  Web ${dot} 2.1  `, `  Windows ${dot} ${VERSION}  `],
  [`macOS ${dot} 3.0.4`, `Windows ${dot} ${VERSION}`],
  [`\n  Browser ${dot} 1.2\n`, `\n  Windows ${dot} ${VERSION}\n`],
  [`Neu: Web ${dot} 2.1`, `Neu: Web ${dot} 2.1`],
  [`Web ${dot} 2`, `Web ${dot} 2`],
  ['Browser-Version 4', 'Windows-Version 4'],
  // Sentences about the Mac app go with the white space before them, when they end in their line.
  ['Alles lokal. Die neue Mac-App ist da! Viel Spaß.', 'Alles lokal. Viel Spaß.'],
  ['Alles lokal. Gibt es eine Mac-App?', 'Alles lokal.'],
  ['Alles lokal. Zur Mac-App bald', 'Alles lokal. Zur Mac-App bald'],
  ['Eine Mac-App\nkommt.', 'Eine Mac-App\nkommt.'],
  // Texts with none of the rules' words stay as they are.
  ['Kunde A: 3:20 h am 12. Dezember', 'Kunde A: 3:20 h am 12. Dezember'],
  ['', ''],
];

test('shown texts are rewritten in order, and only changed ones are written', () => {
  const nodes = rewriteInPage(REWRITINGS.map(([text]) => text));
  for (const [index, [text, expected]] of REWRITINGS.entries()) {
    assert.equal(nodes[index].nodeValue, expected, JSON.stringify(text));
    assert.equal(nodes[index].writes, text === expected ? 0 : 1, `writes of ${JSON.stringify(text)}`);
  }
});

test('the build settings are filled in', () => {
  assert.doesNotMatch(SCRIPT, /@[A-Z_]+@/);
  assert.match(VERSION, /^\d+\.\d+\.\d+$/);
});
