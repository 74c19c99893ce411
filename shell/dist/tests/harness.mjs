// Shared set-up of the page tests: the built page on a loopback server, Debian's Chromium in German
// with Berlin time, and a clock the test controls.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { STORAGE_KEY } from './build-settings.mjs';

// Wall-clock texts in tests are Berlin times, in node as in the page.
process.env.TZ = 'Europe/Berlin';

export const DIST = path.resolve(import.meta.dirname, '../../../build/dist');
export const KEY = STORAGE_KEY;
export const APP = '/kelbo-time-tracker/index.html';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.woff': 'font/woff',
};

function startServer() {
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://localhost');
    // An empty document of the page's origin, for seeding local storage before the page starts.
    if (url.pathname === '/blank') {
      res.writeHead(200, { 'content-type': TYPES['.html'] });
      res.end('<!doctype html><title>blank</title>');
      return;
    }
    const file = path.join(DIST, path.normalize(decodeURIComponent(url.pathname)));
    if (!file.startsWith(DIST)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await fs.readFile(file);
      res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's Chromium, headless, kept off the (closed) network.
export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// One browser and one server per test file; call at the top level of the file.
export function useBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await startServer();
    shared.origin = 'http://127.0.0.1:' + shared.server.address().port;
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

// The page's project colours, in the order new projects take them.
export const COLORS = ['#B49CE0', '#7CC4FF', '#86EFAC', '#FBBF24', '#FCA5A5', '#F0ABFC', '#67E8F9', '#FDBA74'];

// The instant of a local Berlin time text such as "2026-03-05T10:00:00".
export const t = (text) => new Date(text).getTime();

// Stored records as the page writes them; `more` overrides members.
export const project = (id, kunde, name, more = {}) => ({ id, kunde, name, rate: 0, archived: false, color: COLORS[1], created: 0, ...more });
export const entry = (id, pid, start, end, note = '') => ({ id, pid, note, start: t(start), end: t(end) });
export const run = (pid, start, note = '') => ({ pid, note, start: t(start) });

export const toastText = (page) => page.locator('#toast').textContent();

// A stored document: the page's defaults with `welcomed` set, overridden member by member.
export function stateDoc({ settings = {}, ...rest } = {}) {
  return {
    v: 1,
    projects: [],
    entries: [],
    running: null,
    ...rest,
    settings: {
      person: '',
      firma: 'Quorvane UG (haftungsbeschränkt)',
      round: 0,
      vat: 19,
      view: 'timer',
      welcomed: true,
      ...settings,
    },
  };
}

/**
 * Opens the page in a fresh context with the clock paused at `at` (a local Berlin time text such as
 * "2026-03-05T10:00:00" or an instant). `stored` is put into local storage first: an object is stored
 * as JSON, a text as it is. `init` runs in every document before its own scripts. Returns
 * { page, context, errors }; `errors` collects uncaught page errors.
 */
export async function openApp(shared, { at = '2026-03-05T10:00:00', stored, init, contextOptions = {}, wait = true } = {}) {
  const context = await shared.browser.newContext({
    locale: 'de-DE',
    timezoneId: 'Europe/Berlin',
    viewport: { width: 1440, height: 900 },
    ...contextOptions,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  // Installed a minute early: the real clock runs on between install and pause, the more so on a
  // busy machine, and pausing at a time already past fails.
  await page.clock.install({ time: new Date(at).getTime() - 60_000 });
  await page.clock.pauseAt(at);
  if (init) await page.addInitScript(init);
  if (stored !== undefined) {
    await page.goto(shared.origin + '/blank');
    const text = typeof stored === 'string' ? stored : JSON.stringify(stored);
    await page.evaluate(([key, value]) => localStorage.setItem(key, value), [KEY, text]);
  }
  await page.goto(shared.origin + APP);
  if (wait) await page.waitForSelector('#main .page', { state: 'attached' });
  return { page, context, errors };
}

export async function storedDoc(page) {
  return page.evaluate((key) => JSON.parse(localStorage.getItem(key)), KEY);
}

export async function close({ context, errors }) {
  await context.close();
  assert.deepEqual(errors.map(String), [], 'uncaught page errors');
}
