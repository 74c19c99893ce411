// The page in the real program on WebKitGTK, driven through the engine's WebDriver (WebKitWebDriver)
// with plain W3C WebDriver calls: start, navigation, a project, the timer, an entry and a reload.
// Needs the built program (KELBO_PROGRAM) and a display; CTest runs it after the build.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const PROGRAM = process.env.KELBO_PROGRAM;
const TRACKER = 'kelbo://localhost/kelbo-time-tracker/index.html';

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

let driver;
let home;
let base;
let session;

async function call(method, route, body) {
  const response = await fetch(base + route, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (value && value.error) throw new Error(`${method} ${route}: ${value.error} ${value.message}`);
  return value;
}
const inSession = (method, route, body) => call(method, `/session/${session}${route}`, body);
const run = (script, ...args) => inSession('POST', '/execute/sync', { script, args });

// A script sent while the page is being replaced (the root's forward, a reload) fails with "no such
// frame"; that counts as not yet.
async function until(condition, what, timeout = 10000) {
  const end = Date.now() + timeout;
  for (let lastError = null; ; ) {
    try {
      if (await run(`return Boolean(${condition})`)) return;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > end) {
      const shownError = await run("return document.querySelector('#eE')?.textContent || ''").catch(() => '');
      throw new Error(`timed out waiting for ${what}` + (lastError ? `: ${lastError.message}` : '') + (shownError ? ` (dialog says "${shownError}")` : ''));
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
async function find(selector) {
  // A web element is an object with one member, the element's reference.
  return Object.values(await inSession('POST', '/element', { using: 'css selector', value: selector }))[0];
}
const click = async (selector) => inSession('POST', `/element/${await find(selector)}/click`, {});
const type = async (selector, text) => inSession('POST', `/element/${await find(selector)}/value`, { text });
const retype = async (selector, text) => {
  await inSession('POST', `/element/${await find(selector)}/clear`, {});
  await type(selector, text);
};
// A dialog moves the focus to its first field a moment after it opens; keys typed before that
// would be split between two fields.
const dialogOpen = (field) => until(`document.activeElement && document.activeElement.closest('.ov') && document.querySelector('${field}')`, `the dialog with ${field}`);
const stored = () => run("return JSON.parse(localStorage.getItem('kelbo-time-tracker'))");
const shown = `location.href === '${TRACKER}' && document.querySelector('#main .page')`;

before(async () => {
  assert.ok(PROGRAM, 'KELBO_PROGRAM names the built program');
  home = fs.mkdtempSync(path.join(os.tmpdir(), 'kelbo-webdriver-'));
  const port = await freePort();
  base = `http://127.0.0.1:${port}`;
  // The program gets the driver's environment: a data folder of its own.
  driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: 'ignore',
    env: { ...process.env, XDG_DATA_HOME: path.join(home, 'data'), XDG_CACHE_HOME: path.join(home, 'cache'), NO_AT_BRIDGE: '1' },
  });
  for (let tries = 0; ; tries++) {
    try {
      if ((await call('GET', '/status')).ready) break;
    } catch (error) {
      if (tries > 100) throw error;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const created = await call('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: PROGRAM, args: ['--automation'] } } },
  });
  session = created.sessionId;
});

after(async () => {
  if (session) await inSession('DELETE', '').catch(() => {});
  driver?.kill();
  fs.rmSync(home, { recursive: true, force: true });
});

test('start, navigation, a project, the timer, an entry and a reload in the real program', async () => {
  // The session starts on a blank page in the main window; the program's own root forwards.
  await inSession('POST', '/url', { url: 'kelbo://localhost/' });
  await until(shown, 'the tracker page');
  assert.equal(await run('return window.__kelboWin'), 1);
  // The welcome splash of a first start goes by itself.
  await until("document.querySelector('#splash').hidden", 'the welcome splash to go');

  await click('#nav button[data-p="projekte"]');
  await until("document.querySelector('#pAdd2')", 'the empty projects page');
  await click('#pAdd2');
  await dialogOpen('#dN');
  await type('#dK', 'Musterkunde GmbH');
  await type('#dN', 'Imagefilm');
  await type('#dR', '85');
  await click('#dS');
  await until("document.querySelectorAll('#main .pc').length === 1", 'the project card');
  const [project] = (await stored()).projects;
  assert.deepEqual([project.kunde, project.name, project.rate], ['Musterkunde GmbH', 'Imagefilm', 85]);

  await click('#nav button[data-p="timer"]');
  await until("document.querySelector('#tBtn')", 'the timer page');
  if ((await run("return document.querySelector('#tProj').value")) !== project.id) {
    await click(`#tProj option[value="${project.id}"]`);
  }
  await click('#tBtn');
  await until("document.querySelector('#tBtn.stop') && !document.querySelector('#barLive').hidden", 'the running timer');
  assert.equal((await stored()).running.pid, project.id);
  await click('#tBtn');
  await until("!document.querySelector('#tBtn.stop')", 'the stopped timer');
  // A run shorter than half a minute is not kept.
  assert.deepEqual([(await stored()).running, (await stored()).entries.length], [null, 0]);

  await click('#tAdd');
  await dialogOpen('#eN');
  await type('#eN', 'Schnitt');
  // Today from 00:00: the dialog's own suggestion, the hour before now, lies in yesterday shortly
  // after midnight and would not be listed under today.
  const today = await run("return new Date().toLocaleDateString('de-DE', { day: '2-digit', month: '2-digit', year: 'numeric' })");
  await retype('#eD', today);
  await retype('#eF', '00:00');
  await retype('#eT', '01:00');
  await click('#eS');
  await until("[...document.querySelectorAll('#main .row .nt')].some((note) => note.textContent === 'Schnitt')", 'the entry row');

  await inSession('POST', '/refresh', {});
  await until(`${shown} && document.querySelector('#main .row .nt')`, 'the page after the reload');
  assert.deepEqual(await run("return [...document.querySelectorAll('#main .row .nt')].map((note) => note.textContent)"), ['Schnitt']);
  const { entries } = await stored();
  assert.deepEqual(entries.map((entry) => [entry.pid, entry.note, entry.end - entry.start]), [[project.id, 'Schnitt', 3600000]]);
});
