// The timer page as a user meets it: starting and stopping, discarding, the key figures over calendar
// periods, the list of today's entries, and the keys Space and Enter.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, openApp, close, stateDoc, storedDoc, t, project, entry, run, toastText } from './harness.mjs';

const shared = useBrowser();
const MIN = 60000;
const kpiTexts = (page, id) => page.locator(`#${id} .v, #${id} .s`).allTextContents();
const rows = (page) =>
  page.locator('#main .row').evaluateAll((list) => list.map((r) => [...r.children].slice(0, 5).map((c) => c.textContent)));
const isRunning = async (page) => (await storedDoc(page))?.running != null;

describe('start and stop', () => {
  const cases = [
    [30000, true, 'Gespeichert · 0:01 h'],
    [29999, false, 'Unter 30 Sekunden – nicht gespeichert'],
  ];
  for (const [ms, kept, message] of cases) {
    test(`a run of ${ms} ms is ${kept ? 'kept' : 'dropped'}`, async () => {
      const app = await openApp(shared, {
        at: '2026-03-05T10:00:00',
        stored: stateDoc({ projects: [project('a', 'K', 'Film')], settings: { lastPid: 'a' } }),
      });
      const { page } = app;
      await page.click('#tBtn');
      const started = await storedDoc(page);
      assert.deepEqual(started.running, run('a', '2026-03-05T10:00:00'));
      assert.deepEqual(await page.locator('#tBtn, #tCancel').allTextContents(), ['Stopp', 'Verwerfen']);
      assert.equal(await page.locator('#tProj').isDisabled(), true);
      assert.equal(await page.title(), '● 00:00:00 – Kelbo Time Tracker');

      await page.clock.runFor(ms);
      await page.click('#tBtn');
      assert.equal(await toastText(page), message);
      const doc = await storedDoc(page);
      assert.equal(doc.running, null);
      const expected = kept ? [{ pid: 'a', note: '', start: t('2026-03-05T10:00:00'), end: t('2026-03-05T10:00:00') + ms }] : [];
      assert.deepEqual(doc.entries.map(({ id, ...rest }) => rest), expected);
      assert.deepEqual(await page.locator('#tBtn, #tAdd').allTextContents(), ['Start', 'Zeit nachtragen']);
      assert.equal(await page.locator('#barLive').isHidden(), true);
      assert.equal(await page.title(), 'Kelbo Time Tracker');
      await close(app);
    });
  }

  test('the toast shows the raw minutes, the row the rounded duration', async () => {
    const app = await openApp(shared, {
      at: '2026-03-05T10:00:00',
      stored: stateDoc({ projects: [project('a', 'K', 'Film', { rate: 60 })], settings: { lastPid: 'a', round: 15 } }),
    });
    const { page } = app;
    await page.click('#tBtn');
    await page.clock.runFor(7 * MIN);
    await page.click('#tBtn');
    assert.equal(await toastText(page), 'Gespeichert · 0:07 h');
    assert.deepEqual(await rows(page), [['10:00 – 10:07', 'FilmK', '—', '0:15 h', '15,00 €']]);
    assert.deepEqual(await kpiTexts(page, 'kToday'), ['0:15 h', '15,00 € netto']);
    await close(app);
  });

  test('the note is taken as typed, kept while running, trimmed at the stop', async () => {
    const app = await openApp(shared, {
      at: '2026-03-05T10:00:00',
      stored: stateDoc({ projects: [project('a', 'K', 'Film')], settings: { lastPid: 'a' } }),
    });
    const { page } = app;
    await page.fill('#tNote', '  Dreh ');
    await page.press('#tNote', 'Enter');
    assert.equal((await storedDoc(page)).running.note, '  Dreh ');
    assert.equal(await page.inputValue('#tNote'), '  Dreh ');
    await page.fill('#tNote', '  Dreh und Schnitt ');
    await page.clock.runFor(250);
    assert.equal((await storedDoc(page)).running.note, '  Dreh und Schnitt ');
    await page.clock.runFor(MIN);
    await page.click('#tBtn');
    assert.equal((await storedDoc(page)).entries[0].note, 'Dreh und Schnitt');

    await page.fill('#tNote', '   ');
    await page.click('#tBtn');
    await page.clock.runFor(MIN);
    await page.click('#tBtn');
    assert.deepEqual((await rows(page)).map((r) => r[2]), ['—', 'Dreh und Schnitt']);
    await close(app);
  });

  test('a run goes on across a reload and shows its time, money and note', async () => {
    const app = await openApp(shared, {
      at: '2026-03-05T10:00:00',
      stored: stateDoc({ projects: [project('a', 'K', 'Film', { rate: 90 }), project('b', 'K', 'Anders')], settings: { lastPid: 'b' } }),
    });
    const { page } = app;
    await page.selectOption('#tProj', 'a');
    await page.fill('#tNote', 'Schnitt');
    await page.click('#tBtn');
    await page.reload();
    await page.waitForSelector('#main .page', { state: 'attached' });
    await page.clock.runFor(20 * MIN);
    assert.equal(await page.locator('#clock').textContent(), '00:20:00');
    assert.equal(await page.locator('#tMoney').textContent(), '30,00 € netto bisher');
    assert.equal(await page.locator('#tsub').textContent(), 'Läuft seit 10:00 Uhr');
    assert.deepEqual([await page.inputValue('#tProj'), await page.inputValue('#tNote')], ['a', 'Schnitt']);
    assert.equal((await storedDoc(page)).settings.lastPid, 'a');
    await close(app);
  });

  test('Verwerfen asks first; confirmed, the run is gone without an entry or a toast', async () => {
    const app = await openApp(shared, {
      at: '2026-03-05T10:00:00',
      stored: stateDoc({ projects: [project('a', 'K', 'Film')], running: run('a', '2026-03-05T09:05:00') }),
    });
    const { page } = app;
    await page.click('#tCancel');
    assert.deepEqual(await page.locator('.ov .hd, .ov .bd, .ov [data-ok]').allTextContents(), [
      'Laufende Zeit verwerfen?',
      'Die Zeit seit 09:05 Uhr wird nicht gespeichert.',
      'Verwerfen',
    ]);
    await page.click('.ov [data-x]');
    assert.equal(await isRunning(page), true);
    await page.click('#tCancel');
    await page.click('.ov [data-ok]');
    assert.equal(await page.locator('#barLive').isHidden(), true);
    assert.equal(await page.locator('#clock').textContent(), '00:00:00');
    assert.equal(await toastText(page), '');
    assert.equal(await isRunning(page), true, 'discarding writes with the delay');
    await page.clock.runFor(250);
    const doc = await storedDoc(page);
    assert.deepEqual([doc.running, doc.entries], [null, []]);
    await close(app);
  });
});

describe('refused start', () => {
  const ways = [
    ['the button', (page) => page.click('#tBtn')],
    ['Enter in the note', (page) => page.press('#tNote', 'Enter')],
    ['Space', (page) => page.keyboard.press('Space')],
  ];
  for (const [way, press] of ways) {
    test(`no project at all, by ${way}: hint, new-project dialog, then the project preselected`, async () => {
      const app = await openApp(shared, { stored: stateDoc() });
      const { page } = app;
      assert.equal(await page.locator('#tsub').textContent(), 'Leg zuerst unter „Projekte“ einen Kunden und ein Projekt an.');
      await press(page);
      assert.equal(await toastText(page), 'Bitte zuerst ein Projekt anlegen und wählen.');
      assert.equal(await page.locator('.ov .hd').textContent(), 'Neues Projekt');
      await page.fill('#dN', 'Erstes');
      await page.click('#dS');
      const doc = await storedDoc(page);
      assert.equal(doc.running, null);
      assert.equal(await page.inputValue('#tProj'), doc.projects[0].id);
      assert.equal(await page.locator('#tsub').textContent(), 'Bereit. Projekt wählen und Start drücken.');
      await close(app);
    });
  }

  test('only archived projects: hint without a dialog', async () => {
    const app = await openApp(shared, { stored: stateDoc({ projects: [project('a', 'K', 'Alt', { archived: true })] }) });
    const { page } = app;
    assert.equal(await page.locator('#tsub').textContent(), 'Bereit. Projekt wählen und Start drücken.');
    await page.click('#tBtn');
    assert.equal(await toastText(page), 'Bitte zuerst ein Projekt anlegen und wählen.');
    assert.equal(await page.locator('.ov').count(), 0);
    assert.equal(await isRunning(page), false);
    await close(app);
  });

  const preselected = [
    [undefined, 'b'],
    ['deleted', 'b'],
    ['arch', 'arch'],
  ];
  for (const [lastPid, started] of preselected) {
    test(`last project ${lastPid}: Start runs ${started}`, async () => {
      const projects = [project('z', 'Zeta', 'Z'), project('b', 'Bau', 'B'), project('arch', 'Alt', 'A', { archived: true })];
      const app = await openApp(shared, { stored: stateDoc({ projects, settings: { lastPid } }) });
      await app.page.click('#tBtn');
      assert.equal((await storedDoc(app.page)).running.pid, started);
      await close(app);
    });
  }
});

describe('key figures', () => {
  test('a run started before midnight counts in its week and month, not today', async () => {
    const app = await openApp(shared, {
      at: '2026-03-05T00:30:00',
      stored: stateDoc({ projects: [project('a', 'K', 'Film', { rate: 60 })], running: run('a', '2026-03-04T23:50:00') }),
    });
    const { page } = app;
    assert.deepEqual(await kpiTexts(page, 'kToday'), ['0:00 h', '0,00 € netto']);
    assert.deepEqual(await kpiTexts(page, 'kWeek'), ['0:40 h', '40,00 € netto']);
    assert.deepEqual(await kpiTexts(page, 'kMonth'), ['0:40 h', '40,00 € netto']);
    assert.equal(await page.locator('#kMonth .l').textContent(), 'März');
    assert.equal(await page.locator('#tsub').textContent(), 'Läuft seit 23:50 Uhr');
    assert.equal(await page.locator('#main .empty').textContent(), 'Heute noch nichts erfasst.');
    await close(app);
  });

  // Rate 60: euros equal minutes. Entries on the neighbouring days probe both ends of each period.
  const days = [
    {
      name: 'the 23-hour day (29 March 2026)',
      at: '2026-03-29T22:30:00',
      entries: [
        entry('sat', 'a', '2026-03-28T23:30:00', '2026-03-29T00:30:00'),
        entry('night', 'a', '2026-03-29T00:00:00', '2026-03-29T01:00:00'),
        entry('after', 'a', '2026-03-29T03:00:00', '2026-03-29T04:00:00'),
        entry('mon', 'a', '2026-03-30T00:15:00', '2026-03-30T00:45:00'),
      ],
      running: null,
      figures: [['2:00 h', '120,00 € netto'], ['3:00 h', '180,00 € netto'], ['3:30 h', '210,00 € netto']],
      listed: ['00:15 – 00:45', '03:00 – 04:00', '00:00 – 01:00'],
    },
    {
      name: 'the 25-hour day (25 October 2026), with a run',
      at: '2026-10-25T23:40:00',
      entries: [
        entry('week', 'a', '2026-10-19T00:00:00', '2026-10-19T01:00:00'),
        entry('early', 'a', '2026-10-25T01:00:00', '2026-10-25T01:30:00'),
        entry('late', 'a', '2026-10-25T23:30:00', '2026-10-25T23:35:00'),
        entry('mon', 'a', '2026-10-26T00:10:00', '2026-10-26T00:20:00'),
      ],
      running: run('a', '2026-10-25T23:38:00'),
      figures: [['0:37 h', '37,00 € netto'], ['1:37 h', '97,00 € netto'], ['1:47 h', '107,00 € netto']],
      listed: ['00:10 – 00:20', '23:30 – 23:35', '01:00 – 01:30'],
    },
  ];
  for (const { name, at, entries, running, figures, listed } of days) {
    test(`${name}: today, its week and month are calendar periods`, async () => {
      const app = await openApp(shared, { at, stored: stateDoc({ projects: [project('a', 'K', 'Film', { rate: 60 })], entries, running }) });
      const { page } = app;
      const shown = [await kpiTexts(page, 'kToday'), await kpiTexts(page, 'kWeek'), await kpiTexts(page, 'kMonth')];
      assert.deepEqual(shown, figures);
      assert.deepEqual((await rows(page)).map((r) => r[0]), listed);
      await close(app);
    });
  }

  test('active projects: the count of non-archived ones and of all', async () => {
    const projects = [project('a', 'K', 'A'), project('b', 'K', 'B', { archived: true }), project('c', '', 'C')];
    const app = await openApp(shared, { stored: stateDoc({ projects }) });
    assert.deepEqual(await app.page.locator('#main .kpi').last().locator('.l, .v, .s').allTextContents(), ['Projekte aktiv', '2', '3 gesamt']);
    await close(app);
  });

  test('the minute render waits while the note field has the focus', async () => {
    const app = await openApp(shared, {
      at: '2026-03-05T10:00:00',
      stored: stateDoc({ projects: [project('a', 'K', 'Film')], running: run('a', '2026-03-05T10:00:00') }),
    });
    const { page } = app;
    await page.click('#tNote');
    await page.keyboard.type('abc');
    await page.clock.runFor(MIN);
    assert.equal(await page.locator('#clock').textContent(), '00:01:00');
    assert.deepEqual(await kpiTexts(page, 'kToday'), ['0:00 h', '0,00 € netto']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tNote');
    assert.equal(await page.inputValue('#tNote'), 'abc');
    await page.press('#tNote', 'Enter');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'tNote');
    assert.equal(await isRunning(page), true);
    await page.clock.runFor(MIN);
    assert.deepEqual(await kpiTexts(page, 'kToday'), ['0:02 h', '0,00 € netto']);
    assert.equal(await page.inputValue('#tNote'), 'abc');
    await close(app);
  });
});

describe('Heute erfasst', () => {
  test('rows of today and later, newest first; deleted and colourless projects; markup as text', async () => {
    const evil = '<img src=x onerror="window.hit=1">';
    const app = await openApp(shared, {
      at: '2026-03-05T12:00:00',
      stored: stateDoc({
        projects: [project('a', 'Kunde', 'Film', { rate: 85, color: undefined }), project('b', '', 'Solo')],
        entries: [
          entry('yesterday', 'a', '2026-03-04T23:00:00', '2026-03-05T01:00:00'),
          entry('first', 'a', '2026-03-05T08:00:00', '2026-03-05T09:00:00', evil),
          entry('same"start', 'b', '2026-03-05T08:00:00', '2026-03-05T08:30:00'),
          entry('gone', 'deleted', '2026-03-05T10:00:00', '2026-03-05T11:20:00', 'Alt'),
          entry('tomorrow', 'b', '2026-03-06T09:00:00', '2026-03-06T10:00:00'),
        ],
      }),
    });
    const { page } = app;
    assert.deepEqual(await rows(page), [
      ['09:00 – 10:00', 'SoloOhne Kunde', '—', '1:00 h', '—'],
      ['10:00 – 11:20', 'Gelöschtes Projekt' + 'Ohne Kunde', 'Alt', '1:20 h', '—'],
      ['08:00 – 09:00', 'FilmKunde', evil, '1:00 h', '85,00 €'],
      ['08:00 – 08:30', 'SoloOhne Kunde', '—', '0:30 h', '—'],
    ]);
    const dots = await page.locator('#main .row .dot').evaluateAll((list) => list.map((d) => d.getAttribute('style')));
    assert.deepEqual(dots, ['background:#7CC4FF', 'background:#555', 'background:#B49CE0', 'background:#7CC4FF']);
    const buttons = await page.locator('#main .row').nth(3).locator('.ac button').evaluateAll((list) =>
      list.map((b) => [b.dataset.again ?? b.dataset.edit ?? b.dataset.del, b.title]),
    );
    assert.deepEqual(buttons, [
      ['same"start', 'Mit diesem Projekt weitermachen'],
      ['same"start', 'Bearbeiten'],
      ['same"start', 'Löschen'],
    ]);
    assert.equal(await page.evaluate(() => window.hit), undefined);
    await page.click('#main [data-go="eintraege"]');
    assert.equal(await page.locator('#nav button.on').getAttribute('data-p'), 'eintraege');
    await close(app);
  });
});

describe('Space and Enter', () => {
  const stored = stateDoc({ projects: [project('a', 'K', 'Film')], settings: { lastPid: 'a' } });
  const cases = [
    // [focused control, key, does it start the timer, note afterwards]
    ['nothing', 'Space', true, ''],
    ['#tNote', 'Space', false, ' '],
    ['#tProj', 'Space', false, ''],
    ['#tBtn', 'Space', true, ''],
    ['#tNote', 'Enter', true, ''],
  ];
  for (const [focused, key, starts, note] of cases) {
    test(`${key} with the focus on ${focused} ${starts ? 'starts' : 'does not start'}`, async () => {
      const app = await openApp(shared, { stored });
      const { page } = app;
      if (focused === 'nothing') await page.evaluate(() => document.activeElement?.blur());
      else await page.focus(focused);
      await page.keyboard.press(key);
      assert.equal(await isRunning(page), starts);
      if (!starts) assert.equal(await page.inputValue('#tNote'), note);
      await close(app);
    });
  }

  test('Space without focus stops a run again; Space on another page is left alone', async () => {
    const app = await openApp(shared, { at: '2026-03-05T10:00:00', stored });
    const { page } = app;
    await page.keyboard.press('Space');
    await page.clock.runFor(MIN);
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('Space');
    assert.equal(await toastText(page), 'Gespeichert · 0:01 h');
    await page.click('#nav button[data-p="projekte"]');
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('Space');
    assert.equal(await isRunning(page), false);
    await close(app);
  });
});
