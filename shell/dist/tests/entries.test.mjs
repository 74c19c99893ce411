// The entries page, the entry dialog and the row actions, through the page's own controls.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, openApp, close, stateDoc, storedDoc, t, project, entry, toastText } from './harness.mjs';

const shared = useBrowser();

async function entriesPage(options) {
  const app = await openApp(shared, { ...options, stored: stateDoc({ ...options.stored, settings: { view: 'eintraege', ...options.stored.settings } }) });
  return app;
}

const listedIds = (page) => page.$$eval('#main [data-edit]', (buttons) => buttons.map((b) => b.dataset.edit));
const sumsLine = (page) => page.locator('#main .ph small').textContent();

describe('the list', () => {
  const entries = [
    entry('sunday', 'a', '2026-03-08T23:30:00', '2026-03-09T00:30:00'),
    entry('monday', 'a', '2026-03-09T00:00:00', '2026-03-09T01:00:00'),
    entry('future', 'b', '2026-03-13T09:00:00', '2026-03-13T10:00:00'),
    entry('february', 'a', '2026-02-27T09:00:00', '2026-02-27T09:30:00'),
    entry('before-epoch', 'a', '1969-12-31T09:00:00', '1969-12-31T10:00:00'),
  ];
  const stored = { projects: [project('a', 'Kunde', 'Alpha', { rate: 60 }), project('b', 'Kunde', 'Beta', { rate: 60 })], entries };
  const ranges = [
    ['Woche', ['future', 'monday']],
    ['Monat', ['future', 'monday', 'sunday']],
    ['Alle', ['future', 'monday', 'sunday', 'february']],
  ];
  for (const [label, ids] of ranges) {
    test(`${label} lists the entries that start in it, newest first`, async () => {
      const app = await entriesPage({ at: '2026-03-11T10:00:00', stored });
      await app.page.click(`#rSeg button:text-is("${label}")`);
      assert.deepEqual(await listedIds(app.page), ids);
      assert.equal(await app.page.locator('#rSeg button.on').textContent(), label);
      await close(app);
    });
  }

  test('days group by the start; sums per day and for the list; the filter narrows to one project', async () => {
    const app = await entriesPage({ at: '2026-03-11T10:00:00', stored: { ...stored, settings: { round: 15 } } });
    const { page } = app;
    await page.click('#rSeg button:text-is("Monat")');
    const heads = await page.$$eval('#main .dh', (rows) => rows.map((r) => [r.querySelector('b').textContent, r.querySelector('.r').textContent]));
    assert.deepEqual(heads, [
      ['Freitag, 13. März', '1:00 h'],
      ['Montag, 9. März', '1:00 h'],
      ['Sonntag, 8. März', '1:00 h'],
    ]);
    assert.equal(await sumsLine(page), '3 Einträge · 3:00 h · 180,00 € netto');
    await page.selectOption('#pf', 'b');
    assert.deepEqual(await listedIds(page), ['future']);
    assert.equal(await sumsLine(page), '1 Eintrag · 1:00 h · 60,00 € netto');
    await page.click('#nav button[data-p="timer"]');
    await page.click('#nav button[data-p="eintraege"]');
    assert.equal(await page.locator('#pf').inputValue(), 'b');
    await close(app);
  });

  test('a filter on a project that is deleted goes back to all projects', async () => {
    const app = await entriesPage({ at: '2026-03-11T10:00:00', stored });
    const { page } = app;
    await page.selectOption('#pf', 'b');
    await page.click('#nav button[data-p="projekte"]');
    await page.click('#main [data-pedit="b"]');
    await page.click('.ov #dD');
    await page.click('.ov [data-ok]');
    await page.click('#nav button[data-p="eintraege"]');
    assert.equal(await page.locator('#pf').inputValue(), '');
    assert.deepEqual(await listedIds(page), ['monday']);
    await close(app);
  });

  test('an empty period says so', async () => {
    const app = await entriesPage({ at: '2026-03-11T10:00:00', stored: { projects: [project('a', 'Kunde', 'Alpha', { rate: 60 })] } });
    assert.equal(await sumsLine(app.page), '0 Einträge · 0:00 h · 0,00 € netto');
    assert.equal(await app.page.locator('#main .card .empty').textContent(), 'Keine Einträge in diesem Zeitraum.');
    await close(app);
  });
});

describe('the entry dialog', () => {
  const stored = { projects: [project('a', 'Kunde', 'Alpha', { rate: 60 })], settings: { lastPid: 'a' } };

  test('opened at 00:30 it spans midnight and the saved entry ends today', async () => {
    const app = await entriesPage({ at: '2026-03-11T00:30:00', stored });
    const { page } = app;
    await page.click('#eAdd');
    assert.deepEqual(
      await Promise.all(['#eP', '#eD', '#eF', '#eT'].map((id) => page.locator(id).inputValue())),
      ['a', '10.03.2026', '23:30', '00:30'],
    );
    assert.equal(await page.locator('#eInfo').textContent(), 'Dauer: 1:00 h (bis nächsten Tag)');
    await page.fill('#eN', '  Abstimmung  ');
    await page.press('#eN', 'Enter');
    const saved = (await storedDoc(page)).entries[0];
    assert.deepEqual([saved.pid, saved.note, saved.start, saved.end], ['a', 'Abstimmung', t('2026-03-10T23:30:00'), t('2026-03-11T00:30:00')]);
    assert.deepEqual(Object.keys(saved), ['id', 'pid', 'note', 'start', 'end']);
    assert.equal(await toastText(page), 'Zeit nachgetragen');
    assert.equal(await page.locator('.ov').count(), 0);
    await close(app);
  });

  test('a click into a date or time field selects its text, typing replaces it; a second click places the caret', async () => {
    const app = await entriesPage({ at: '2026-03-11T10:00:00', stored });
    const { page } = app;
    await page.click('#eAdd');
    const selection = (id) => page.$eval(id, (input) => [input.value, input.selectionStart, input.selectionEnd]);
    await page.click('#eD');
    assert.deepEqual(await selection('#eD'), ['11.03.2026', 0, 10]);
    await page.keyboard.type('3.11.');
    await page.click('#eF');
    await page.keyboard.type('9,3');
    // Right of the text: the caret goes to its end.
    const box = await page.locator('#eF').boundingBox();
    await page.mouse.click(box.x + box.width - 8, box.y + box.height / 2);
    assert.deepEqual(await selection('#eF'), ['9,3', 3, 3]);
    await page.keyboard.type('0');
    await page.click('#eT');
    await page.keyboard.type('17');
    await page.click('#eS');
    const saved = (await storedDoc(page)).entries[0];
    // The nearest 3 November to 11 March 2026 is the one before.
    assert.deepEqual([saved.start, saved.end], [t('2025-11-03T09:30:00'), t('2025-11-03T17:00:00')]);
    await close(app);
  });

  const periods = [
    ['equal times give a whole day', '2026-03-05', '09:00', '09:00', 'Dauer: 24:00 h (bis nächsten Tag)', '2026-03-06T09:00:00'],
    ['the night of the spring change keeps the typed end', '2026-03-28', '22:00', '22:00', 'Dauer: 23:00 h (bis nächsten Tag)', '2026-03-29T22:00:00'],
    ['the night of the autumn change keeps the typed end', '2026-10-24', '23:00', '04:00', 'Dauer: 6:00 h (bis nächsten Tag)', '2026-10-25T04:00:00'],
    ['an ordinary period stays on its day', '2026-03-05', '09:15', '10:00', 'Dauer: 0:45 h', '2026-03-05T10:00:00'],
  ];
  for (const [name, date, from, to, info, end] of periods) {
    test(name, async () => {
      const app = await entriesPage({ at: '2026-03-11T10:00:00', stored });
      const { page } = app;
      await page.click('#eAdd');
      await page.fill('#eD', date);
      await page.fill('#eF', from);
      await page.fill('#eT', to);
      assert.equal(await page.locator('#eInfo').textContent(), info);
      await page.click('#eS');
      assert.equal((await storedDoc(page)).entries[0].end, t(end));
      await close(app);
    });
  }

  test('the project is checked before the period; errors keep the dialog open and change nothing', async () => {
    const app = await entriesPage({ at: '2026-03-11T10:00:00', stored: { projects: [project('x', 'Kunde', 'Alt', { rate: 60, archived: true })] } });
    const { page } = app;
    await page.click('#eAdd');
    assert.equal(await page.locator('#eP option').first().textContent(), 'Erst ein Projekt anlegen');
    await page.fill('#eF', '');
    assert.equal(await page.locator('#eInfo').textContent(), '');
    await page.click('#eS');
    assert.equal(await page.locator('#eE').textContent(), 'Bitte ein Projekt wählen.');
    await page.evaluate(() => {
      const select = document.querySelector('#eP');
      select.add(new Option('Alt', 'x'));
      select.value = 'x';
    });
    await page.click('#eS');
    assert.equal(await page.locator('#eE').textContent(), 'Bitte Datum, Von und Bis ausfüllen.');
    assert.equal(await page.locator('.ov').count(), 1);
    await page.keyboard.press('Escape');
    await page.clock.runFor(300);
    assert.deepEqual((await storedDoc(page)).entries, []);
    await close(app);
  });

  test('without any project it asks for one first', async () => {
    const app = await entriesPage({ at: '2026-03-11T10:00:00', stored: {} });
    await app.page.click('#eAdd');
    assert.equal(await toastText(app.page), 'Bitte zuerst ein Projekt anlegen.');
    assert.equal(await app.page.locator('.ov #eP').count(), 0);
    assert.equal(await app.page.locator('.ov').count(), 1);
    await close(app);
  });

  test('editing keeps id and place; an archived project stays offered, a missing one gives way to the first', async () => {
    const stored2 = {
      projects: [project('a', 'Kunde', 'Alpha', { rate: 60 }), project('old', 'Kunde', 'Alt', { rate: 60, archived: true })],
      entries: [
        entry('e1', 'old', '2026-03-10T09:00:00', '2026-03-10T10:00:00'),
        entry('e2', 'gone', '2026-03-10T11:00:00', '2026-03-10T12:00:00', 'Rest'),
      ],
    };
    const app = await entriesPage({ at: '2026-03-11T10:00:00', stored: stored2 });
    const { page } = app;
    await page.click('#main [data-edit="e1"]');
    assert.equal(await page.locator('.ov .hd').textContent(), 'Eintrag bearbeiten');
    assert.equal(await page.locator('#eP').inputValue(), 'old');
    await page.keyboard.press('Escape');
    await page.click('#main [data-edit="e2"]');
    assert.equal(await page.locator('#eP').inputValue(), 'a');
    assert.equal(await page.locator('#eS').textContent(), 'Speichern');
    await page.fill('#eT', '12:30');
    await page.click('#eS');
    const doc = await storedDoc(page);
    assert.deepEqual(doc.entries.map((e) => [e.id, e.pid, e.note, e.end]), [
      ['e1', 'old', '', t('2026-03-10T10:00:00')],
      ['e2', 'a', 'Rest', t('2026-03-10T12:30:00')],
    ]);
    assert.equal(await toastText(page), 'Gespeichert');
    await close(app);
  });
});

describe('row actions', () => {
  test('deleting asks with the placeholder name of a missing project; cancelling keeps the entry', async () => {
    const stored = { projects: [], entries: [entry('e1', 'gone', '2026-03-10T09:00:00', '2026-03-10T10:00:00')] };
    const app = await entriesPage({ at: '2026-03-11T10:00:00', stored });
    const { page } = app;
    await page.click('#main [data-del="e1"]');
    assert.equal(await page.locator('.ov .hd').textContent(), 'Eintrag löschen?');
    assert.equal(await page.locator('.ov .bd').textContent(), 'Gelöschtes Projekt · 1:00 h');
    await page.click('.ov [data-x]');
    assert.deepEqual(await listedIds(page), ['e1']);
    await page.click('#main [data-del="e1"]');
    await page.click('.ov [data-ok]');
    assert.deepEqual(await listedIds(page), []);
    assert.equal(await toastText(page), 'Eintrag gelöscht');
    await page.clock.runFor(250);
    assert.deepEqual((await storedDoc(page)).entries, []);
    await close(app);
  });

  const runs = [
    ['a run of 30 s is kept silently', 30000, 1],
    ['a run of 29 s is dropped silently', 29000, 0],
  ];
  for (const [name, ran, kept] of runs) {
    test(`continuing while a timer runs: ${name}`, async () => {
      const stored = {
        projects: [project('a', 'Kunde', 'Alpha', { rate: 60 }), project('b', 'Kunde', 'Beta', { rate: 60 })],
        entries: [entry('e1', 'b', '2026-03-10T09:00:00', '2026-03-10T10:00:00', 'Weiter so')],
        running: { pid: 'a', note: 'läuft', start: t('2026-03-11T10:00:00') - ran },
        settings: { lastPid: 'a' },
      };
      const app = await entriesPage({ at: '2026-03-11T10:00:00', stored });
      const { page } = app;
      await page.click('#main [data-again="e1"]');
      assert.equal(await page.locator('#nav button.on').getAttribute('data-p'), 'timer');
      assert.equal(await toastText(page), 'Timer läuft');
      await page.clock.runFor(250);
      const doc = await storedDoc(page);
      assert.equal(doc.entries.length, 1 + kept);
      assert.deepEqual(doc.running, { pid: 'b', note: 'Weiter so', start: t('2026-03-11T10:00:00') });
      assert.equal(doc.settings.lastPid, 'a');
      await close(app);
    });
  }
});
