// The page frame as a user meets it: start-up, navigation, shortcuts, live pill and title, splash.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, openApp, close, stateDoc, storedDoc, KEY, t, project, entry, run } from './harness.mjs';
import { buildSetting } from './build-settings.mjs';

const shared = useBrowser();
const marked = (page) => page.locator('#nav button.on').getAttribute('data-p');

describe('start-up', () => {
  test('before the script runs: the head title and an empty page area', async () => {
    const app = await openApp(shared, { contextOptions: { javaScriptEnabled: false }, wait: false });
    assert.equal(await app.page.title(), 'Kelbo Time Tracker – Quorvane');
    assert.equal(await app.page.locator('#main').innerHTML(), '');
    await close(app);
  });

  const views = [
    ['projekte', 'projekte', 'projekte'],
    ['foo', 'timer', 'timer'],
    [undefined, 'timer', 'timer'],
  ];
  for (const [storedView, shown, written] of views) {
    test(`stored page ${storedView} opens ${shown}`, async () => {
      const app = await openApp(shared, { stored: stateDoc({ settings: { view: storedView } }) });
      assert.equal(await app.page.title(), 'Kelbo Time Tracker');
      assert.equal(await marked(app.page), shown);
      await app.page.clock.runFor(250);
      assert.equal((await storedDoc(app.page)).settings.view, written);
      await close(app);
    });
  }

  test('a first start stores the default document 250 ms later', async () => {
    const app = await openApp(shared);
    assert.equal(await app.page.evaluate((key) => localStorage.getItem(key), KEY), null);
    await app.page.clock.runFor(250);
    const doc = await storedDoc(app.page);
    assert.deepEqual(Object.keys(doc), ['v', 'projects', 'entries', 'running', 'settings']);
    assert.equal(doc.settings.firma, 'Quorvane UG (haftungsbeschränkt)');
    await close(app);
  });

  test('records of the wrong shape and markup in names break nothing', async () => {
    const evil = '<img src=x onerror="window.hit=1">';
    const app = await openApp(shared, {
      at: '2026-03-05T10:00:00',
      stored: stateDoc({
        projects: [null, 5, { id: 7 }, { id: 'p', name: evil, color: 'red;background:url(x)' }],
        entries: ['x', { id: 'e', pid: 'p', start: 'soon' }],
        running: run('p', '2026-03-05T09:59:55', evil),
      }),
    });
    assert.equal(await app.page.locator('#barLive span').textContent(), evil + ' · 00:00:05');
    for (const key of ['1', '2', '3', '4', '5']) await app.page.keyboard.press('Control+' + key);
    assert.equal(await app.page.evaluate(() => window.hit), undefined);
    await app.page.clock.runFor(1000);
    await close(app);
  });
});

// JSON cannot hold a function: such a "toString" or "valueOf" makes any conversion throw.
describe('members of unexpected kinds', () => {
  const odd = { toString: 1, valueOf: 1 };
  const stored = stateDoc({
    projects: [project('p', odd, odd, { rate: odd }), project('q', 'Kunde', 'Projekt', { rate: 80 })],
    entries: [entry('e1', 'p', '2026-03-05T08:00:00', '2026-03-05T09:00:00', odd), entry('e2', 'q', '2026-03-05T09:00:00', '2026-03-05T09:30:00', 'Notiz')],
    running: run('p', '2026-03-05T09:59:55', odd),
    settings: { round: odd, vat: odd },
  });

  test('show as empty or 0 on every page and stay in the document', async () => {
    const app = await openApp(shared, { stored });
    const { page } = app;
    for (const key of ['1', '2', '3', '4', '5']) {
      await page.keyboard.press('Control+' + key);
      assert.ok((await page.locator('#main .page').count()) > 0, 'page ' + key + ' rendered');
    }
    await page.keyboard.press('Control+1');
    assert.match(await page.locator('#main').textContent(), /Projekt/);
    assert.equal(await page.locator('#barLive span').textContent(), ' · 00:00:05');
    await page.clock.runFor(250);
    const kept = await storedDoc(page);
    assert.deepEqual([kept.projects[0].name, kept.entries[0].note, kept.settings.round], [odd, odd, odd]);
    await close(app);
  });
});

describe('navigation', () => {
  test('clicks and Ctrl/Meta + digit switch pages, also from a field; Ctrl + 6 does nothing', async () => {
    const app = await openApp(shared, { stored: stateDoc() });
    const { page } = app;
    await page.click('#nav button[data-p="auswertung"]');
    assert.equal(await marked(page), 'auswertung');
    await page.keyboard.press('Control+3');
    assert.equal(await marked(page), 'projekte');
    await page.keyboard.press('Meta+2');
    assert.equal(await marked(page), 'eintraege');
    await page.keyboard.press('Control+6');
    assert.equal(await marked(page), 'eintraege');
    await page.evaluate(() => {
      const field = document.createElement('input');
      field.id = 'probe';
      document.querySelector('#main .page').append(field);
      field.focus();
    });
    await page.keyboard.press('Control+5');
    assert.equal(await marked(page), 'einstellungen');
    await page.clock.runFor(250);
    assert.equal((await storedDoc(page)).settings.view, 'einstellungen');
    await close(app);
  });

  test('going to the page shown renders it again and scrolls it to the top', async () => {
    const app = await openApp(shared, { stored: stateDoc() });
    const { page } = app;
    await page.evaluate(() => {
      document.querySelector('#main .page').dataset.old = '1';
      document.querySelector('#main').scrollTop = 50;
    });
    await page.click('#nav button[data-p="timer"]');
    assert.equal(await page.locator('#main .page[data-old]').count(), 0);
    assert.equal(await page.evaluate(() => document.querySelector('#main').scrollTop), 0);
    await close(app);
  });

  test('a page switch is stored by the page-hide write even when the page goes at once', async () => {
    const app = await openApp(shared, { stored: stateDoc() });
    await app.page.click('#nav button[data-p="projekte"]');
    await app.page.goto(shared.origin + '/blank');
    assert.equal((await storedDoc(app.page)).settings.view, 'projekte');
    await close(app);
  });
});

describe('live pill and title', () => {
  const running = (start, projects = []) => stateDoc({ projects, running: run('p', start) });

  test('a run of a missing project shows only the elapsed time, then the pill leads to the timer', async () => {
    const app = await openApp(shared, { at: '2026-03-05T10:00:00', stored: running('2026-03-05T10:00:00') });
    const { page } = app;
    assert.equal(await page.locator('#barLive').isVisible(), true);
    await page.clock.runFor(5000);
    assert.equal(await page.locator('#barLive span').textContent(), ' · 00:00:05');
    assert.equal(await page.title(), '● 00:00:05 – Kelbo Time Tracker');
    await page.click('#nav button[data-p="projekte"]');
    await page.click('#barLive');
    assert.equal(await marked(page), 'timer');
    await close(app);
  });

  test('the time closed counts, hours are not capped, and the project name leads the pill', async () => {
    const app = await openApp(shared, {
      at: '2026-03-09T14:00:00',
      stored: running('2026-03-05T10:00:00', [project('p', '', 'Relaunch')]),
    });
    await app.page.clock.runFor(1000);
    assert.equal(await app.page.title(), '● 100:00:01 – Kelbo Time Tracker');
    assert.equal(await app.page.locator('#barLive span').textContent(), 'Relaunch · 100:00:01');
    await close(app);
  });

  test('without a run the pill stays hidden and the title is the product name', async () => {
    const app = await openApp(shared, { stored: stateDoc() });
    await app.page.clock.runFor(2000);
    assert.equal(await app.page.locator('#barLive').isHidden(), true);
    assert.equal(await app.page.title(), 'Kelbo Time Tracker');
    await close(app);
  });
});

describe('welcome splash', () => {
  const splashState = (page) =>
    page.evaluate(() => {
      const splash = document.querySelector('#splash');
      return { hidden: splash.hidden, out: splash.classList.contains('out') };
    });

  test('a click fades it, it is gone 500 ms later and never comes back', async () => {
    const app = await openApp(shared);
    const { page } = app;
    assert.deepEqual(await splashState(page), { hidden: false, out: false });
    await page.clock.runFor(1000);
    await page.click('#splash');
    assert.deepEqual(await splashState(page), { hidden: false, out: true });
    await page.clock.runFor(500);
    assert.deepEqual(await splashState(page), { hidden: true, out: true });
    await page.clock.runFor(1400);
    assert.deepEqual(await splashState(page), { hidden: true, out: true });
    assert.equal((await storedDoc(page)).settings.welcomed, true);
    await page.reload();
    await page.waitForSelector('#main .page', { state: 'attached' });
    assert.equal(await page.locator('#splash').isHidden(), true);
    await close(app);
  });

  test('without a click it fades at 2.9 s; shortcuts work behind it', async () => {
    const app = await openApp(shared);
    const { page } = app;
    await page.keyboard.press('Control+3');
    assert.equal(await marked(page), 'projekte');
    await page.clock.runFor(2899);
    assert.deepEqual(await splashState(page), { hidden: false, out: false });
    await page.clock.runFor(1);
    assert.deepEqual(await splashState(page), { hidden: false, out: true });
    await close(app);
  });
});

describe('storage failures', () => {
  // The warning stands over the messages of later changes, which may not have been stored either,
  // and goes with the first write that the store takes.
  test('a refused write warns until a write succeeds; no message claims a change meanwhile', async () => {
    const app = await openApp(shared, { stored: stateDoc({ projects: [project('p1', 'Kunde', 'Web')] }) });
    const { page } = app;
    const warning = 'Speichern fehlgeschlagen – bitte eine Sicherung erstellen.';
    const toast = page.locator('#toast');
    const shown = async () => [await toast.textContent(), await toast.getAttribute('class')];
    await page.click('#nav button[data-p="einstellungen"]');
    await page.clock.runFor(250);
    await page.evaluate(() => {
      const setItem = Storage.prototype.setItem;
      window.refuseWrites = true;
      Storage.prototype.setItem = function (...args) {
        if (window.refuseWrites) throw new DOMException('full', 'QuotaExceededError');
        return setItem.apply(this, args);
      };
    });
    // A delayed write: the caller's message comes first and gives way when the write is refused.
    await page.click('#sRound button[data-v="15"]');
    assert.deepEqual(await shown(), ['Rundung: 15 Minuten', 'toast on']);
    await page.clock.runFor(250);
    assert.deepEqual(await shown(), [warning, 'toast on']);
    // An immediate write whose caller reports the change in the same moment.
    await page.click('#nav button[data-p="timer"]');
    await page.click('#tAdd');
    await page.clock.runFor(30);
    await page.click('#eS');
    assert.deepEqual(await shown(), [warning, 'toast on']);
    await page.clock.runFor(10000);
    assert.deepEqual(await shown(), [warning, 'toast on']);
    // A second refused change, and a message that claims nothing, which shows for its moment.
    await page.click('#tAdd');
    await page.clock.runFor(30);
    await page.click('#eS');
    assert.deepEqual(await shown(), [warning, 'toast on']);
    await page.click('#nav button[data-p="einstellungen"]');
    await page.setInputFiles('#impFile', { name: 'x.json', mimeType: 'application/json', buffer: Buffer.from('[]') });
    await page.waitForFunction(() => document.querySelector('#toast').textContent.startsWith('Das ist keine'));
    await page.clock.runFor(2200);
    assert.deepEqual(await shown(), [warning, 'toast on']);

    await page.evaluate(() => (window.refuseWrites = false));
    await page.click('#nav button[data-p="timer"]');
    await page.clock.runFor(250);
    assert.equal(await toast.getAttribute('class'), 'toast');
    assert.equal((await storedDoc(page)).entries.length, 2);
    await close(app);
  });

  test('unreadable stored text is kept under its own key', async () => {
    const app = await openApp(shared, { stored: '{"projects": [' });
    await app.page.clock.runFor(250);
    assert.equal(await app.page.evaluate((key) => localStorage.getItem(key + '.unlesbar'), KEY), '{"projects": [');
    assert.equal((await storedDoc(app.page)).v, 1);
    await close(app);
  });
});

// The program's side of the disk check, standing in for it: it finds a write on the disk a moment
// after it is asked, or, with the disk full, gives up after its four seconds of patience; with
// `disk.answers = 'none'` the command fails without an answer.
function programStandIn() {
  window.disk = { full: false, answers: 'normal' };
  const invoke = (command) => {
    if (command !== 'check_stored_item' || disk.answers === 'none') return Promise.reject(new Error('not answered'));
    return new Promise((resolve) => setTimeout(() => resolve({ stored: !disk.full }), disk.full ? 4000 : 100));
  };
  Object.defineProperty(window, '__SHELL_INTERNALS__', { value: Object.freeze({ invoke }) });
}

describe('in the program, a disk that takes no more writes', () => {
  const warned = (page) => page.evaluate(() => document.querySelector('#toast.on')?.textContent === 'Speichern fehlgeschlagen – bitte eine Sicherung erstellen.');

  test('warns within 10 s while the note changes every 2 s, and only a write found there ends it', async () => {
    const app = await openApp(shared, { stored: stateDoc({ projects: [project('p1', 'Kunde', 'Web')] }), init: programStandIn });
    const { page } = app;
    await page.click('#tBtn');
    await page.clock.runFor(1000);
    assert.equal(await warned(page), false);

    await page.evaluate(() => (disk.full = true));
    let warnedAfter = null;
    for (let change = 0; change < 8; change++) {
      await page.fill('#tNote', 'Notiz ' + change);
      for (let tick = 1; tick <= 20; tick++) {
        await page.clock.runFor(100);
        const shown = await warned(page);
        if (shown && warnedAfter === null) warnedAfter = change * 2000 + tick * 100;
        assert.ok(shown || warnedAfter === null, 'the warning went at ' + (change * 2000 + tick * 100) + ' ms');
      }
    }
    assert.ok(warnedAfter !== null && warnedAfter <= 10000, 'warned after ' + warnedAfter + ' ms');

    // A question without an answer proves nothing.
    await page.evaluate(() => (disk.answers = 'none'));
    await page.fill('#tNote', 'ohne Antwort');
    await page.clock.runFor(10000);
    assert.equal(await warned(page), true);

    await page.evaluate(() => Object.assign(disk, { full: false, answers: 'normal' }));
    await page.fill('#tNote', 'wieder Platz');
    await page.clock.runFor(1000);
    assert.equal(await warned(page), false);
    await close(app);
  });
});

describe('in the program, a close that the page has answered', () => {
  const events = {
    saveNow: buildSetting('KELBO_SAVE_NOW_EVENT'),
    held: buildSetting('KELBO_HELD_DOCUMENT_EVENT'),
    calledOff: buildSetting('KELBO_CLOSE_CALLED_OFF_EVENT'),
  };
  // What the program does as its window closes: asks the page to store what it holds, and hears what.
  const askToClose = (page) =>
    page.evaluate(
      ({ saveNow, held }) =>
        new Promise((resolve) => {
          document.addEventListener(held, (event) => resolve(JSON.parse(event.detail)), { once: true });
          document.dispatchEvent(new CustomEvent(saveNow, { cancelable: true }));
        }),
      events,
    );
  const running = async (page) => (await storedDoc(page)).running !== null;

  test('takes no change, by pointer or key, until the close is called off', async () => {
    const app = await openApp(shared, { stored: stateDoc({ projects: [project('p1', 'Kunde', 'Web')] }), init: programStandIn });
    const { page } = app;
    await page.focus('#tNote');
    const answer = await askToClose(page);
    assert.match(answer.sha256, /^[0-9a-f]{64}$/);

    const start = await page.locator('#tBtn').boundingBox();
    await page.mouse.click(start.x + start.width / 2, start.y + start.height / 2);
    await page.keyboard.press('Control+3');
    await page.keyboard.type('Notiz');
    await page.clock.runFor(1000);
    assert.equal(await running(page), false);
    assert.equal(await page.inputValue('#tNote'), '');
    assert.equal(await marked(page), 'timer');

    await page.evaluate((calledOff) => document.dispatchEvent(new CustomEvent(calledOff)), events.calledOff);
    await page.keyboard.type('Notiz');
    assert.equal(await page.inputValue('#tNote'), 'Notiz', 'the field has its focus back');
    await page.mouse.click(start.x + start.width / 2, start.y + start.height / 2);
    await page.clock.runFor(1000);
    assert.equal(await running(page), true);
    await close(app);
  });
});

describe('unreadable stored text too large to copy', () => {
  // More than half the origin's storage quota: the copy beside it cannot fit.
  const huge = '{"projects": [' + 'x'.repeat(3_000_000);

  test('stays where it is; a warning over the splash says so and stays', async () => {
    const app = await openApp(shared, { stored: huge });
    const { page } = app;
    assert.equal(await page.locator('#splash').isVisible(), true);
    await page.evaluate(() => dispatchEvent(new Event('pagehide')));
    const toast = page.locator('#toast');
    assert.equal(
      await toast.textContent(),
      'Gespeicherte Daten unlesbar und zu groß für eine Kopie – sie bleiben unverändert, Änderungen werden nicht gespeichert.',
    );
    const layers = await page.evaluate(() => ['#toast', '#splash'].map((id) => getComputedStyle(document.querySelector(id)).zIndex).map(Number));
    assert.ok(layers[0] > layers[1], 'toast ' + layers[0] + ' over splash ' + layers[1]);
    await page.clock.runFor(10000);
    assert.equal(await toast.getAttribute('class'), 'toast on');
    const kept = await page.evaluate((key) => [localStorage.getItem(key) === '{"projects": [' + 'x'.repeat(3_000_000), localStorage.length], KEY);
    assert.deepEqual(kept, [true, 1]);
    await close(app);
  });
});

describe('dialogs, confirmations and toasts', () => {
  const evil = '<b>A&B</b> "x"';
  const stored = stateDoc({
    projects: [project('p', '', evil)],
    entries: [entry('e1', 'p', '2026-03-05T08:00:00', '2026-03-05T09:00:00'), entry('e2', 'p', '2026-03-05T09:00:00', '2026-03-05T09:30:00')],
    settings: { view: 'eintraege' },
  });
  const open = (page) => page.locator('.ov').count();

  test('a dialog focuses its first field after 30 ms, blocks the shortcuts and closes by Escape or the backdrop', async () => {
    const app = await openApp(shared, { stored });
    const { page } = app;
    await page.click('#main [data-edit="e1"]');
    await page.clock.runFor(29);
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'eP');
    await page.clock.runFor(1);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'eP');
    await page.keyboard.press('Control+3');
    assert.equal(await marked(page), 'eintraege');
    await page.keyboard.press('Escape');
    assert.equal(await open(page), 0);

    await page.click('#main [data-edit="e1"]');
    const box = await page.locator('.ov .dlg').boundingBox();
    await page.mouse.move(box.x + 10, box.y + 10);
    await page.mouse.down();
    await page.mouse.move(5, 5);
    await page.mouse.up();
    assert.equal(await open(page), 1, 'a press inside the box released outside keeps it open');
    await page.mouse.click(5, 5);
    assert.equal(await open(page), 0);
    await close(app);
  });

  test('a confirmation shows markup as text, confirms with Enter once focused and never acts on cancel', async () => {
    const app = await openApp(shared, { stored });
    const { page } = app;
    await page.click('#main [data-del="e1"]');
    assert.equal(await page.locator('.ov .bd').textContent(), evil + ' · 1:00 h');
    for (const cancel of [() => page.keyboard.press('Escape'), () => page.click('.ov [data-x]')]) {
      await cancel();
      assert.equal(await open(page), 0);
      await page.click('#main [data-del="e1"]');
    }
    await page.clock.runFor(30);
    await page.keyboard.press('Enter');
    assert.equal(await open(page), 0);
    assert.equal(await page.locator('#main [data-edit="e1"]').count(), 0);
    assert.equal(await page.locator('#main [data-edit="e2"]').count(), 1);
    await close(app);
  });

  test('a second toast replaces the first at once and stays 2.2 s from its own call', async () => {
    const app = await openApp(shared, { stored });
    const { page } = app;
    const toast = page.locator('#toast');
    await page.click('#main [data-del="e1"]');
    await page.click('.ov [data-ok]');
    assert.equal(await toast.textContent(), 'Eintrag gelöscht');
    await page.clock.runFor(1000);
    await page.click('#main [data-again="e2"]');
    assert.equal(await toast.textContent(), 'Timer läuft');
    await page.clock.runFor(2199);
    assert.equal(await toast.getAttribute('class'), 'toast on');
    await page.clock.runFor(1);
    assert.equal(await toast.getAttribute('class'), 'toast');
    await close(app);
  });
});
