// The settings page as a user meets it: the fields and what they write, and the backup file out and
// back in through the page's own buttons and file chooser.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { useBrowser, openApp, close, stateDoc, storedDoc, KEY, project, entry, run, t, toastText } from './harness.mjs';

const shared = useBrowser();

const onSettings = (doc = {}) => stateDoc({ ...doc, settings: { view: 'einstellungen', ...doc.settings } });
const storedText = (page) => page.evaluate((key) => localStorage.getItem(key), KEY);

// Counts the page's writes to local storage from now on.
async function countWrites(page) {
  await page.evaluate(() => {
    window.writes = 0;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (...args) {
      window.writes++;
      return setItem.apply(this, args);
    };
  });
  return () => page.evaluate(() => window.writes);
}

// Marks the page's content, so that a test can tell whether it has been drawn again since.
const markPage = (page) => page.$eval('#main .page', (el) => (el.dataset.mark = '1'));
const redrawn = async (page) => (await page.locator('#main .page[data-mark]').count()) === 0;

// Chooses a file with this text through "Laden" and the file chooser.
async function chooseBackup(page, text) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#bImp')]);
  assert.equal(chooser.isMultiple(), false);
  await chooser.setFiles({ name: 'sicherung.json', mimeType: 'application/json', buffer: Buffer.from(text) });
}

// Imports a backup and confirms it.
async function importBackup(page, backup) {
  await chooseBackup(page, typeof backup === 'string' ? backup : JSON.stringify(backup));
  await page.click('.ov [data-ok]');
}

// The confirmation opens once the file has been read.
const confirmation = async (page) => {
  await page.locator('.ov').waitFor();
  return page.locator('.ov .hd, .ov .bd, .ov [data-ok]').allTextContents();
};
const toastShown = async (page) => {
  await page.locator('#toast.on').waitFor();
  return toastText(page);
};

describe('the settings page', () => {
  test('shows the stored values, escaped, and the version', async () => {
    const evil = '"><img src=x onerror="window.hit=1">';
    const app = await openApp(shared, { stored: onSettings({ settings: { person: evil, firma: 'Firma ', vat: 7, round: 15 } }) });
    const { page } = app;
    assert.equal(await page.locator('#main .ph small').textContent(), 'Kelbo Time Tracker · Version 1.0.0');
    assert.equal(await page.locator('#main h1').textContent(), 'einstellungen');
    assert.deepEqual(await page.locator('.set .card .ch .k').allTextContents(), ['Stundenzettel', 'Abrechnung', 'Über']);
    assert.equal(await page.locator('#sPerson').inputValue(), evil);
    assert.equal(await page.locator('#sFirma').inputValue(), 'Firma ');
    assert.equal(await page.locator('#sVat').inputValue(), '7');
    assert.deepEqual(await page.locator('#sVat option').allTextContents(), ['19 %', '7 %', '0 %']);
    assert.deepEqual(await page.locator('#sRound button').allTextContents(), ['Genau', '5 Min', '15 Min', '30 Min']);
    assert.equal(await page.locator('#sRound button.on').textContent(), '15 Min');
    assert.equal(await page.locator('.set .card:last-child .srow small').textContent(), 'Version 1.0.0 · Projekt-Zeiterfassung');
    assert.equal(await page.locator('#impFile').isHidden(), true);
    assert.equal(await page.evaluate(() => window.hit), undefined);
    await close(app);
  });

  test('a stored rate or step that the controls do not offer marks nothing and still counts', async () => {
    const stored = onSettings({
      projects: [project('a', 'K', 'Film', { rate: 60 })],
      entries: [entry('e', 'a', '2026-03-05T08:00:00', '2026-03-05T08:07:00')],
      settings: { vat: 16, round: 10 },
    });
    const app = await openApp(shared, { stored });
    const { page } = app;
    assert.equal(await page.$$eval('#sVat option', (options) => options.filter((o) => o.defaultSelected).length), 0);
    assert.equal(await page.locator('#sVat').inputValue(), '19');
    assert.equal(await page.locator('#sRound button.on').count(), 0);
    await page.click('#nav button[data-p="timer"]');
    assert.deepEqual(await page.locator('#main .row .du, #main .row .am').allTextContents(), ['0:10 h', '10,00 €']);
    await page.click('#nav button[data-p="auswertung"]');
    assert.equal(await page.locator('#main .kpi', { hasText: 'MwSt. 16 %' }).locator('.v').textContent(), '1,60 €');
    await page.clock.runFor(250);
    assert.deepEqual([(await storedDoc(page)).settings.vat, (await storedDoc(page)).settings.round], [16, 10]);
    await close(app);
  });
});

describe('writing the settings', () => {
  const fields = [
    ['#sPerson', 'person', '', '  Ada Lovelace '],
    ['#sFirma', 'firma', 'Quorvane UG (haftungsbeschränkt)', ' Eigene Firma'],
  ];
  for (const [selector, member, before, typed] of fields) {
    test(`typing in ${selector} writes once after a pause, untrimmed, without toast or redraw`, async () => {
      const app = await openApp(shared, { stored: onSettings() });
      const { page } = app;
      const writes = await countWrites(page);
      await markPage(page);
      await page.locator(selector).fill('');
      await page.locator(selector).pressSequentially(typed);
      await page.clock.runFor(249);
      assert.equal((await storedDoc(page)).settings[member], before);
      await page.clock.runFor(1);
      assert.equal((await storedDoc(page)).settings[member], typed);
      assert.equal(await writes(), 1);
      assert.equal(await page.evaluate(() => document.activeElement.id), selector.slice(1));
      assert.equal(await page.locator('#toast.on').count(), 0);
      assert.equal(await redrawn(page), false);
      await close(app);
    });
  }

  test('an emptied company stays empty after a restart', async () => {
    const app = await openApp(shared, { stored: onSettings() });
    const { page } = app;
    await page.locator('#sFirma').fill('');
    await page.clock.runFor(250);
    await page.reload();
    assert.equal(await page.locator('#sFirma').inputValue(), '');
    assert.equal((await storedDoc(page)).settings.firma, '');
    await close(app);
  });

  test('the VAT rate is written as a number, with a toast and without redraw', async () => {
    const app = await openApp(shared, { stored: onSettings() });
    const { page } = app;
    await markPage(page);
    await page.selectOption('#sVat', '0');
    assert.equal(await toastShown(page), 'MwSt. 0 %');
    assert.equal(await redrawn(page), false);
    await page.clock.runFor(250);
    assert.equal((await storedDoc(page)).settings.vat, 0);
    await close(app);
  });

  const steps = [
    ['5 Min', 0, 5, 'Rundung: 5 Minuten'],
    ['30 Min', 0, 30, 'Rundung: 30 Minuten'],
    ['Genau', 15, 0, 'Minutengenau'],
    ['Genau', 0, 0, 'Minutengenau'],
    ['15 Min', 15, 15, 'Rundung: 15 Minuten'],
  ];
  for (const [label, from, to, message] of steps) {
    test(`"${label}" with ${from} stored writes ${to}, redraws and says "${message}"`, async () => {
      const app = await openApp(shared, { stored: onSettings({ settings: { round: from } }) });
      const { page } = app;
      const writes = await countWrites(page);
      await markPage(page);
      await page.click(`#sRound button:text-is("${label}")`);
      assert.equal(await toastShown(page), message);
      assert.equal(await redrawn(page), true);
      assert.equal(await page.locator('#sRound button.on').textContent(), label);
      await page.clock.runFor(250);
      assert.equal((await storedDoc(page)).settings.round, to);
      assert.equal(await writes(), 1);
      await close(app);
    });
  }
});

// Clicks "Sichern" and returns the downloaded file's name and text.
async function exportBackup(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#bExp')]);
  return { name: download.suggestedFilename(), text: await fs.readFile(await download.path(), 'utf8') };
}

describe('saving a backup', () => {
  test('the whole document in stored member order, two-space indented, named by the local date', async () => {
    const stored = onSettings({ zusatz: { liste: [], leer: {} } });
    const app = await openApp(shared, { at: '2026-03-06T00:30:00', stored });
    const { page } = app;
    await page.clock.runFor(250);
    const writes = await countWrites(page);
    const file = await exportBackup(page);
    assert.equal(file.name, 'Kelbo Time Tracker Sicherung 2026-03-06.json');
    assert.equal(
      file.text,
      [
        '{',
        '  "v": 1,',
        '  "projects": [],',
        '  "entries": [],',
        '  "running": null,',
        '  "settings": {',
        '    "person": "",',
        '    "firma": "Quorvane UG (haftungsbeschränkt)",',
        '    "round": 0,',
        '    "vat": 19,',
        '    "view": "einstellungen",',
        '    "welcomed": true',
        '  },',
        '  "zusatz": {',
        '    "liste": [],',
        '    "leer": {}',
        '  }',
        '}',
      ].join('\n'),
    );
    assert.equal(await toastText(page), 'Datei geladen: Kelbo Time Tracker Sicherung 2026-03-06.json');
    await page.clock.runFor(1000);
    assert.equal(await writes(), 0);
    await close(app);
  });

  test('saved and loaded into other data, the stored document is the same byte for byte, its run included', async () => {
    const source = await openApp(shared, {
      stored: onSettings({
        projects: [project('a', 'Kunde "A"', 'Film', { rate: 85.5, notiz: 'ä\n€' }), { id: 'roh', name: 7 }],
        entries: [entry('e1', 'a', '2026-03-04T08:00:00', '2026-03-04T09:30:00', 'Schnitt'), 'kaputt'],
        running: run('a', '2026-03-05T09:00:00', ' läuft '),
        settings: { person: ' Ich ', round: 15, vat: 7, lastPid: 'a', eigenes: [1, 2] },
        anhang: { x: null },
      }),
    });
    await source.page.clock.runFor(250);
    const original = await storedText(source.page);
    const file = await exportBackup(source.page);
    assert.deepEqual(JSON.parse(file.text).running, run('a', '2026-03-05T09:00:00', ' läuft '));
    await close(source);

    const target = await openApp(shared, { at: '2026-03-05T11:00:00', stored: onSettings({ projects: [project('z', 'Z', 'Anders')], settings: { vat: 0 } }) });
    const { page } = target;
    await importBackup(page, file.text);
    assert.equal(await toastShown(page), 'Sicherung geladen');
    assert.equal(await storedText(page), original.replace(',"anhang":{"x":null}', ''));
    assert.equal(await page.title(), '● 02:00:00 – Kelbo Time Tracker');
    await page.reload();
    await page.waitForSelector('#main .page', { state: 'attached' });
    await page.click('#nav button[data-p="timer"]');
    assert.equal(await page.locator('#clock').textContent(), '02:00:00');
    await close(target);
  });
});

describe('loading a backup', () => {
  const current = onSettings({
    projects: [project('a', 'K', 'Alt')],
    entries: [entry('e', 'a', '2026-03-05T08:00:00', '2026-03-05T09:00:00')],
    settings: { vat: 0, person: 'Ich' },
  });

  const refused = [
    ['broken JSON', '{"projects": [], "entries": [}'],
    ['an empty file', ''],
    ['null', 'null'],
    ['a number', '5'],
    ['a text', '"projects entries"'],
    ['an array', '[[], []]'],
    ['an object without entries', '{"projects": []}'],
    ['an object without projects', '{"entries": []}'],
    ['entries that are not an array', '{"projects": [], "entries": {"0": 1}}'],
  ];
  for (const [name, text] of refused) {
    test(`${name} is refused and changes nothing`, async () => {
      const app = await openApp(shared, { stored: current });
      const { page } = app;
      await page.clock.runFor(250);
      const before = await storedText(page);
      const writes = await countWrites(page);
      await chooseBackup(page, text);
      assert.equal(await toastShown(page), 'Das ist keine Kelbo-Time-Tracker-Sicherung.');
      assert.equal(await page.locator('.ov').count(), 0);
      await page.clock.runFor(1000);
      assert.equal(await writes(), 0);
      assert.equal(await storedText(page), before);
      await close(app);
    });
  }

  const counts = [
    [0, 0, '0 Projekte und 0 Einträge ersetzen die aktuellen Daten.'],
    [1, 1, '1 Projekte und 1 Einträge ersetzen die aktuellen Daten.'],
    [2, 3, '2 Projekte und 3 Einträge ersetzen die aktuellen Daten.'],
  ];
  for (const [projects, entries, text] of counts) {
    test(`${projects} projects and ${entries} entries: asked every time the file is chosen, replaced on OK`, async () => {
      const app = await openApp(shared, { stored: current });
      const { page } = app;
      const backup = {
        projects: Array.from({ length: projects }, (_, i) => project('n' + i, 'Neu', 'Projekt ' + i)),
        entries: Array.from({ length: entries }, (_, i) => entry('x' + i, 'n0', '2026-03-04T08:00:00', '2026-03-04T09:00:00')),
      };
      const file = JSON.stringify(backup);
      await chooseBackup(page, file);
      assert.deepEqual(await confirmation(page), ['Sicherung laden?', text, 'Laden']);
      // An emptied input reports the same file again as a change.
      assert.equal(await page.locator('#impFile').inputValue(), '');
      await page.click('.ov [data-x]');
      await page.clock.runFor(250);
      assert.deepEqual((await storedDoc(page)).projects, current.projects);
      await chooseBackup(page, file);
      assert.deepEqual(await confirmation(page), ['Sicherung laden?', text, 'Laden']);
      await page.click('.ov [data-ok]');
      assert.equal(await toastText(page), 'Sicherung geladen');
      const doc = await storedDoc(page);
      assert.deepEqual([doc.projects, doc.entries], [backup.projects, backup.entries]);
      assert.equal(doc.settings.person, 'Ich');
      await close(app);
    });
  }

  const runs = [
    ['a backup without a run', null, false],
    ['a backup with a run', run('a', '2026-03-05T08:00:00', 'Schnitt'), true],
  ];
  for (const [name, backupRun, shown] of runs) {
    test(`a timer running before ${name} ends without an entry`, async () => {
      const app = await openApp(shared, { stored: { ...current, running: run('a', '2026-03-05T09:30:00') } });
      const { page } = app;
      await importBackup(page, { projects: current.projects, entries: [], running: backupRun });
      await page.locator('#toast.on').waitFor();
      const doc = await storedDoc(page);
      assert.deepEqual([doc.entries, doc.running], [[], backupRun]);
      assert.equal(await page.locator('#barLive').isVisible(), shown);
      assert.equal(await page.title(), shown ? '● 02:00:00 – Kelbo Time Tracker' : 'Kelbo Time Tracker');
      await close(app);
    });
  }

  test('settings merge member by member: missing ones stay, present ones are shown at once', async () => {
    const app = await openApp(shared, { stored: current });
    const { page } = app;
    await importBackup(page, { projects: [], entries: [], settings: { round: 5, firma: 'Neu GmbH', extra: 'mit' } });
    await page.locator('#toast.on').waitFor();
    assert.equal(await page.locator('#sVat').inputValue(), '0');
    assert.equal(await page.locator('#sFirma').inputValue(), 'Neu GmbH');
    assert.equal(await page.locator('#sRound button.on').textContent(), '5 Min');
    await importBackup(page, { projects: [], entries: [], settings: { vat: 7 } });
    await page.locator('#toast.on').waitFor();
    assert.equal(await page.$eval('#sVat option:checked', (o) => [o.value, o.defaultSelected].join()), '7,true');
    const settings = (await storedDoc(page)).settings;
    assert.deepEqual(Object.keys(settings), ['person', 'firma', 'round', 'vat', 'view', 'welcomed', 'extra']);
    assert.deepEqual([settings.person, settings.vat, settings.round], ['Ich', 7, 5]);
    await close(app);
  });

  const oddSettings = [
    ['a text', '"abc"'],
    ['a number', '42'],
    ['a list', '[1, 2]'],
    ['null', 'null'],
  ];
  for (const [name, value] of oddSettings) {
    test(`settings that are ${name} leave the current settings as they are`, async () => {
      const app = await openApp(shared, { stored: current });
      const { page } = app;
      await page.clock.runFor(250);
      const before = (await storedDoc(page)).settings;
      await importBackup(page, '{"projects": [], "entries": [], "settings": ' + value + '}');
      assert.equal(await toastShown(page), 'Sicherung geladen');
      assert.deepEqual((await storedDoc(page)).settings, before);
      await close(app);
    });
  }

  test("a backup's settings come back at the next start: the page it names and the splash", async () => {
    const app = await openApp(shared, { stored: current });
    const { page } = app;
    await importBackup(page, { projects: [], entries: [], settings: { view: 'projekte', welcomed: false } });
    assert.equal(await page.locator('#main h1').textContent(), 'einstellungen');
    await page.reload();
    await page.waitForSelector('#main .page', { state: 'attached' });
    assert.equal(await page.locator('#nav button.on').getAttribute('data-p'), 'projekte');
    assert.equal(await page.locator('#splash').isVisible(), true);
    await close(app);
  });

  const filters = [
    ['drops', [project('a', 'K', 'Alt')], ''],
    ['keeps', [project('a', 'K', 'Alt'), project('b', 'K', 'Beta')], 'b'],
  ];
  for (const [name, projects, kept] of filters) {
    test(`the entries filter is reset only when the backup ${name} its project`, async () => {
      const app = await openApp(shared, { stored: { ...current, projects: [project('a', 'K', 'Alt'), project('b', 'K', 'Beta')] } });
      const { page } = app;
      await page.click('#nav button[data-p="eintraege"]');
      await page.selectOption('#pf', 'b');
      await page.click('#nav button[data-p="einstellungen"]');
      await importBackup(page, { projects, entries: [] });
      await page.locator('#toast.on').waitFor();
      await page.click('#nav button[data-p="eintraege"]');
      assert.equal(await page.locator('#pf').inputValue(), kept);
      await close(app);
    });
  }

  // More than the origin's storage quota: the store refuses it as a whole.
  test('a backup too large to be stored is not loaded: pages and storage stay as they were', async () => {
    const app = await openApp(shared, { stored: current });
    const { page } = app;
    await page.fill('#sPerson', 'Ich selbst');
    await page.clock.runFor(100);
    const backup = {
      projects: [project('n', 'Neu', 'Riesig')],
      entries: Array.from({ length: 600 }, (_, i) => entry('x' + i, 'n', '2026-03-04T08:00:00', '2026-03-04T09:00:00', 'n'.repeat(10_000))),
      settings: { person: 'Fremd', vat: 7 },
    };
    await importBackup(page, backup);
    assert.equal(
      await toastShown(page),
      'Sicherung nicht geladen: Sie ist zu groß für den Speicher dieses Programms. Die bisherigen Daten bleiben unverändert.',
    );
    assert.equal(await page.locator('#toast').getAttribute('data-warning'), '');
    assert.deepEqual([await page.locator('#sPerson').inputValue(), await page.locator('#sVat').inputValue()], ['Ich selbst', '0']);
    // The change typed just before is stored with the data from before the backup.
    const doc = await storedDoc(page);
    assert.deepEqual([doc.projects, doc.entries, doc.settings.person, doc.settings.vat], [current.projects, current.entries, 'Ich selbst', 0]);
    await page.click('#nav button[data-p="projekte"]');
    assert.deepEqual(await page.locator('#main .pc .kd').allTextContents(), ['K']);
    await page.clock.runFor(2200);
    assert.equal(await page.locator('#toast').getAttribute('class'), 'toast');
    await close(app);
  });

  test('a backup stays data: markup is shown as text, "__proto__" members are kept as members', async () => {
    const evil = '<img src=x onerror="window.hit=1">';
    const app = await openApp(shared, { stored: current });
    const { page } = app;
    const text =
      '{"projects": [{"id": "a", "kunde": "K", "name": "A"}, {"id": "b", "kunde": "Zeta ' + evil.replaceAll('"', '\\"') + '", "name": "B", "__proto__": {"archived": true}}],' +
      ' "entries": [], "settings": {"__proto__": {"lastPid": "b"}, "person": "' + evil.replaceAll('"', '\\"') + '"}}';
    await importBackup(page, text);
    await page.locator('#toast.on').waitFor();
    assert.equal(await page.locator('#sPerson').inputValue(), evil);
    await page.click('#nav button[data-p="projekte"]');
    assert.deepEqual(await page.locator('#main .pc .kd').allTextContents(), ['K', 'Zeta ' + evil]);
    await page.click('#nav button[data-p="timer"]');
    assert.equal(await page.locator('#tProj').inputValue(), 'a');
    assert.equal(await page.evaluate(() => window.hit), undefined);
    const doc = JSON.parse(await storedText(page));
    assert.deepEqual(Object.getOwnPropertyDescriptor(doc.settings, '__proto__').value, { lastPid: 'b' });
    assert.deepEqual(Object.getOwnPropertyDescriptor(doc.projects[1], '__proto__').value, { archived: true });
    await close(app);
  });
});
