// The report page, its CSV file and the printable timesheet, through the page's own controls.
import fs from 'node:fs/promises';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, openApp, close, stateDoc, project, entry, t, toastText } from './harness.mjs';

const shared = useBrowser();
const minutes = (id, pid, start, count, note = '') => ({ id, pid, note, start: t(start), end: t(start) + count * 60000 });

async function reportPage({ at: now = '2026-01-20T10:00:00', ...stored }) {
  const app = await openApp(shared, { at: now, stored: stateDoc({ ...stored, settings: { view: 'auswertung', ...stored.settings } }) });
  // Printing is counted instead of opening the browser's dialog.
  await app.page.evaluate(() => {
    window.printed = 0;
    window.print = () => window.printed++;
  });
  return app;
}

const monthShown = (page) => page.locator('.mnav b').textContent();
const kpis = (page) => page.$$eval('#main .kpi', (cards) => cards.map((c) => [...c.children].map((el) => el.textContent)));
const tableRows = (page, selector) =>
  page.$$eval(selector, (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
const dotColours = (page) => page.$$eval('#main tbody .dot', (dots) => dots.map((d) => getComputedStyle(d).backgroundColor));

async function download(page, selector) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  return { name: file.suggestedFilename(), bytes: await fs.readFile(await file.path()) };
}

// What the sheet holds, as text: header, meta pairs, blocks, totals, signatures, footer.
const readSheet = (page) =>
  page.$eval('#sheet', (sheet) => {
    const text = (el) => el && el.textContent;
    const cells = (row) => [...row.cells].map((c) => c.textContent);
    const img = sheet.querySelector('.sh img');
    return {
      firmLine: sheet.querySelector('.sh .r').innerHTML,
      logo: img && { alt: img.alt, width: img.naturalWidth, height: img.naturalHeight },
      title: text(sheet.querySelector('h1')),
      meta: [...sheet.querySelectorAll('.meta span')].map((s) => [s.textContent, s.nextElementSibling.textContent]),
      blocks: [...sheet.querySelectorAll('h2')].map((h) => {
        const table = h.nextElementSibling;
        return { head: h.textContent, columns: cells(table.tHead.rows[0]), rows: [...table.tBodies[0].rows].map(cells) };
      }),
      totals: [...sheet.querySelectorAll('.tot div')].map((d) => [...d.children].map((s) => s.textContent)),
      signatures: [...sheet.querySelectorAll('.sig div')].map(text),
      footer: text(sheet.querySelector('.fo')),
    };
  });

describe('CSV', () => {
  test('the month file byte for byte, with its name and toast at once', async () => {
    const quote = 'Schnitt "final"; Teil 2';
    const app = await reportPage({
      projects: [project('a', 'Musterkunde GmbH', 'Imagefilm', { rate: 1234.5 }), project('z', '', 'Intern')],
      entries: [
        entry('late', 'a', '2026-01-31T23:30:00', '2026-02-01T01:00:00', quote),
        minutes('sixteen', 'z', '2026-01-05T09:00:00', 16),
        entry('orphan', 'gone', '2026-01-05T09:00:00', '2026-01-05T10:00:00', 'Alt'),
        entry('february', 'a', '2026-02-02T09:00:00', '2026-02-02T10:00:00', 'Februar'),
        entry('march', 'a', '2026-03-02T09:00:00', '2026-03-02T09:30:00'),
      ],
      running: { pid: 'a', note: 'läuft', start: t('2026-01-03T08:00:00') },
      settings: { round: 15 },
    });
    const { page } = app;
    const file = await download(page, '#csv');
    assert.equal(file.name, 'Kelbo Time Tracker Januar 2026.csv');
    assert.equal(await toastText(page), 'Datei geladen: Kelbo Time Tracker Januar 2026.csv');
    const expected =
      '\uFEFF"Datum";"Von";"Bis";"Kunde";"Projekt";"Tätigkeit";"Dauer (h:mm)";"Stunden dezimal";"Stundensatz netto";"Betrag netto"\r\n' +
      '"05.01.2026";"09:00";"09:16";"";"Intern";"";"0:30";"0,50";"";""\r\n' +
      '"05.01.2026";"09:00";"10:00";"";"";"Alt";"1:00";"1,00";"";""\r\n' +
      '"31.01.2026";"23:30";"01:00";"Musterkunde GmbH";"Imagefilm";"Schnitt ""final""; Teil 2";"1:30";"1,50";"1.234,50";"1.851,75"';
    assert.deepEqual(file.bytes, Buffer.from(expected, 'utf8'));
    assert.deepEqual([...file.bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);

    // February holds nothing of the late January entry; March's name keeps its umlaut.
    await page.click('#mNext');
    assert.equal(await page.locator('#main tbody td.n').first().textContent(), '1:00 h');
    await page.click('#mNext');
    assert.equal((await download(page, '#csv')).name, 'Kelbo Time Tracker März 2026.csv');
    await close(app);
  });
});

describe('money is summed unrounded', () => {
  test('three 20-minute entries at 10 € make 10,00 € in the row, the CSV, the sheet and its totals', async () => {
    const app = await reportPage({
      projects: [project('a', 'Kunde', 'Drittel', { rate: 10 })],
      entries: ['09', '10', '11'].map((hour, i) => minutes('e' + i, 'a', `2026-01-12T${hour}:00:00`, 20)),
      settings: { vat: 0 },
    });
    const { page } = app;
    assert.deepEqual((await tableRows(page, '#main tbody tr'))[0].slice(2, 5), ['1:00 h', '10,00 €', '10,00 €']);
    const csv = (await download(page, '#csv')).bytes.toString('utf8').split('\r\n').slice(1);
    assert.deepEqual(csv.map((line) => line.split(';').slice(-2).join(';')), Array(3).fill('"10,00";"3,33"'));
    await page.click('#sheetAll');
    const sheet = await readSheet(page);
    assert.deepEqual(sheet.blocks[0].rows.map((cells) => cells.at(-1)), ['3,33 €', '3,33 €', '3,33 €', '10,00 €']);
    assert.deepEqual(sheet.totals, [['Netto', '10,00 €'], ['MwSt. 0 %', '0,00 €'], ['Brutto', '10,00 €']]);
    await close(app);
  });
});

describe('money is exact and rounded once, the same on every page', () => {
  // One project at `rate` with entries of `ms`; what the shown net, VAT and gross must be, and each
  // entry's own amount (`lines`, else the net) on the timesheet, in the CSV and in the entry rows.
  const HOUR = 3600000;
  const cases = [
    { rate: 85.5, vat: 19, ms: [34 * 60000, 45 * 60000], lines: ['48,45', '64,13'], shown: ['112,58', '21,39', '133,97'] },
    { rate: 95, vat: 19, ms: [500 * 60000], shown: ['791,67', '150,42', '942,09'] },
    { rate: 100.01, vat: 19, ms: [38209999], shown: ['1.061,49', '201,68', '1.263,17'] },
    { rate: 77.77, vat: 19, ms: [39399173], shown: ['851,13', '161,71', '1.012,84'] },
    { rate: 95.5, vat: 19, ms: [37605262], shown: ['997,58', '189,54', '1.187,12'] },
    { rate: 231.5, vat: 7, ms: [HOUR], shown: ['231,50', '16,21', '247,71'] },
    { rate: 103.5, vat: 19, ms: [HOUR], shown: ['103,50', '19,67', '123,17'] },
    { rate: 119.5, vat: 19, ms: [HOUR], shown: ['119,50', '22,71', '142,21'] },
    { rate: 1749.5, vat: 19, ms: [HOUR], shown: ['1.749,50', '332,41', '2.081,91'] },
    // Old data: a rate with more decimals than cents, and rates stored as text (112.525 exactly).
    { rate: '80.375', vat: '7.5', ms: [84 * 60000], shown: ['112,53', '8,44', '120,97'] },
  ];
  for (const { rate, vat, ms, lines, shown } of cases) {
    test(`${ms.join(' + ')} ms at ${rate} €/h, VAT ${vat} %`, async () => {
      // Entries from Monday of this week on, in this month.
      const app = await reportPage({
        at: '2026-01-15T20:00:00',
        projects: [project('p', 'Kunde', 'Projekt', { rate })],
        entries: ms.map((count, i) => ({ id: 'e' + i, pid: 'p', note: '', start: t(`2026-01-1${2 + i}T07:00:00`), end: t(`2026-01-1${2 + i}T07:00:00`) + count })),
        settings: { vat },
      });
      const { page } = app;
      const [net, tax, gross] = shown.map((figure) => figure + ' €');
      const labelled = [['Netto', net], [`MwSt. ${vat} %`, tax], ['Brutto', gross]];
      const each = lines ?? [shown[0]];
      const amounts = each.map((figure) => figure + ' €');

      assert.deepEqual((await kpis(page)).slice(1).map(([label, value]) => [label, value]), labelled);
      assert.equal((await tableRows(page, '#main tbody tr'))[0][4], net);
      assert.deepEqual((await tableRows(page, '#main tfoot tr')).map((cells) => cells[3]), [net, tax, gross]);
      await page.click('#sheetAll');
      const sheet = await readSheet(page);
      assert.deepEqual(sheet.blocks[0].rows.map((cells) => cells.at(-1)), [...amounts, net]);
      assert.deepEqual(sheet.totals, labelled);
      const csv = (await download(page, '#csv')).bytes.toString('utf8').split('\r\n').slice(1);
      assert.deepEqual(csv.map((line) => line.split(';').at(-1)), each.map((figure) => `"${figure}"`));

      await page.click('#nav button[data-p="eintraege"]');
      assert.match(await page.locator('#main .ph small').textContent(), new RegExp(` · ${net} netto$`));
      assert.deepEqual((await page.locator('#main .row .am').allTextContents()).sort(), [...amounts].sort());
      await page.click('#nav button[data-p="projekte"]');
      assert.equal(await page.locator('#main .pc .st div:last-child b').textContent(), net);
      await page.click('#nav button[data-p="timer"]');
      assert.equal(await page.locator('#kWeek .s').textContent(), net + ' netto');
      await close(app);
    });
  }

  test('each project row is rounded by itself, the total once from the exact sum of all entries', async () => {
    // 1.15 + 0.575 is 1.7249999999999999 in floating point; 64.125 + 64.125 rounds to 128.25 as a whole.
    const cases = [
      { rate: 1.15, mins: [60, 30], rows: ['1,15 €', '0,58 €'], net: '1,73 €' },
      { rate: 85.5, mins: [45, 45], rows: ['64,13 €', '64,13 €'], net: '128,25 €' },
    ];
    for (const { rate, mins, rows, net } of cases) {
      const app = await reportPage({
        projects: mins.map((_, i) => project('p' + i, 'Kunde', 'Projekt ' + i, { rate })),
        entries: mins.map((count, i) => minutes('e' + i, 'p' + i, `2026-01-1${i}T09:00:00`, count)),
        settings: { vat: 0 },
      });
      const { page } = app;
      assert.deepEqual((await tableRows(page, '#main tbody tr')).map((cells) => cells[4]), rows);
      assert.deepEqual((await tableRows(page, '#main tfoot tr')).map((cells) => cells[3]), [net, '0,00 €', net]);
      await page.click('#sheetAll');
      assert.deepEqual((await readSheet(page)).totals[0], ['Netto', net]);
      await close(app);
    }
  });
});

describe('the report', () => {
  const stored = {
    projects: [
      project('zeit', 'Zeitwerk AG', 'Beta', { rate: 50, color: '#86EFAC' }),
      project('aerzte', 'Ärztehaus', 'Praxis'),
      project('apfel-y', 'Apfel', 'Yacht', { rate: 100 }),
      project('intern', '', 'Intern'),
      project('apfel-ae', 'Apfel', 'Ähre', { rate: 60 }),
    ],
    entries: [
      minutes('1', 'zeit', '2026-01-02T09:00:00', 60),
      minutes('2', 'gone-2', '2026-01-03T09:00:00', 30),
      minutes('3', 'aerzte', '2026-01-04T09:00:00', 45),
      minutes('4', 'apfel-y', '2026-01-05T09:00:00', 90, '<b>fett</b>'),
      minutes('5', 'gone-1', '2026-01-06T09:00:00', 15),
      minutes('6', 'intern', '2026-01-07T09:00:00', 60),
      minutes('7', 'apfel-ae', '2026-01-08T09:00:00', 30),
      minutes('8', 'zeit', '2026-01-09T09:00:00', 30),
      minutes('9', 'zeit', '2025-12-31T09:00:00', 30),
    ],
    // Running since the 3rd of the month: never part of the report.
    running: { pid: 'zeit', note: '', start: t('2026-01-03T08:00:00') },
  };

  test('one row per project, the client-less first, then clients and names in German order', async () => {
    const app = await reportPage(stored);
    const { page } = app;
    assert.equal(await monthShown(page), 'Januar 2026');
    assert.deepEqual(await tableRows(page, '#main tbody tr'), [
      ['Gelöschtes Projekt', '—', '0:30 h', '—', '—', ''],
      ['Gelöschtes Projekt', '—', '0:15 h', '—', '—', ''],
      ['Intern', '—', '1:00 h', '—', '—', ''],
      ['Ähre', 'Apfel', '0:30 h', '60,00 €', '30,00 €', ''],
      ['Yacht', 'Apfel', '1:30 h', '100,00 €', '150,00 €', ''],
      ['Praxis', 'Ärztehaus', '0:45 h', '—', '—', ''],
      ['Beta', 'Zeitwerk AG', '1:30 h', '50,00 €', '75,00 €', ''],
    ]);
    assert.deepEqual(
      await page.$$eval('#main [data-sheet]', (buttons) => buttons.map((b) => b.dataset.sheet)),
      ['gone-2', 'gone-1', 'intern', 'apfel-ae', 'apfel-y', 'aerzte', 'zeit'],
    );
    const colours = await dotColours(page);
    assert.deepEqual(colours.slice(0, 2), ['rgb(85, 85, 85)', 'rgb(85, 85, 85)']);
    assert.equal(colours[6], 'rgb(134, 239, 172)');
    assert.deepEqual(await kpis(page), [
      ['Stunden', '6:00 h', '6,00 h dezimal'],
      ['Netto', '255,00 €', '7 Projekte'],
      ['MwSt. 19 %', '48,45 €', ''],
      ['Brutto', '303,45 €', ''],
    ]);
    assert.deepEqual(await tableRows(page, '#main tfoot tr'), [
      ['', '', 'Netto', '255,00 €', ''],
      ['', '', 'MwSt. 19 %', '48,45 €', ''],
      ['', '', 'Brutto', '303,45 €', ''],
    ]);
    assert.equal(await page.locator('#main tfoot tr.sum').count(), 1);

    // A deleted project's row prints only its own entries.
    await page.click('#main [data-sheet="gone-1"]');
    const sheet = await readSheet(page);
    assert.deepEqual(sheet.blocks.map((b) => b.head), ['Gelöschtes Projekt']);
    assert.deepEqual(sheet.blocks[0].rows.map((cells) => cells[0]), ['06.01.2026', 'Summe']);
    await close(app);
  });

  test('months step across years without limit; the month stays over page switches until a reload', async () => {
    const app = await reportPage(stored);
    const { page } = app;
    await page.click('#mPrev');
    assert.equal(await monthShown(page), 'Dezember 2025');
    assert.equal(await page.locator('#main .ch .k').textContent(), 'Dezember 2025');
    assert.deepEqual((await kpis(page))[1], ['Netto', '25,00 €', '1 Projekt']);
    await page.click('#mNext');
    await page.click('#mNext');
    assert.equal(await monthShown(page), 'Februar 2026');
    for (let i = 0; i < 11; i++) await page.click('#mNext');
    assert.equal(await monthShown(page), 'Januar 2027');
    await page.click('#mPrev');
    assert.equal(await monthShown(page), 'Dezember 2026');
    await page.click('#nav button[data-p="timer"]');
    await page.click('#nav button[data-p="auswertung"]');
    assert.equal(await monthShown(page), 'Dezember 2026');
    await page.reload();
    await page.waitForSelector('#main .mnav');
    assert.equal(await monthShown(page), 'Januar 2026');
    await close(app);
  });

  test('an empty month says so, shows zeros and offers neither CSV nor timesheet', async () => {
    const app = await reportPage({ ...stored, at: '2026-02-10T10:00:00' });
    const { page } = app;
    assert.equal(await page.locator('#main .card .empty').textContent(), 'In diesem Monat wurde nichts erfasst.');
    assert.equal(await page.locator('#main table').count(), 0);
    assert.deepEqual(await kpis(page), [
      ['Stunden', '0:00 h', '0,00 h dezimal'],
      ['Netto', '0,00 €', '0 Projekte'],
      ['MwSt. 19 %', '0,00 €', ''],
      ['Brutto', '0,00 €', ''],
    ]);
    assert.equal(await page.locator('#csv').isDisabled(), true);
    assert.equal(await page.locator('#sheetAll').isDisabled(), true);
    await close(app);
  });

  test('disabled buttons are dimmed and do not answer the pointer; enabled ones do', async () => {
    // Opacity, cursor and background of a button, away from the pointer and under it.
    const look = async (page, selector) => {
      const style = () => page.$eval(selector, (b) => ['opacity', 'cursor', 'backgroundColor'].map((key) => getComputedStyle(b)[key]));
      await page.mouse.move(0, 0);
      const away = await style();
      const box = await page.locator(selector).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      return { away, hovered: await style() };
    };
    const app = await reportPage(stored);
    const { page } = app;
    assert.deepEqual(await look(page, '#csv'), {
      away: ['1', 'pointer', 'rgba(0, 0, 0, 0)'],
      hovered: ['1', 'pointer', 'rgba(255, 255, 255, 0.07)'],
    });
    assert.deepEqual(await look(page, '#sheetAll'), {
      away: ['1', 'pointer', 'rgb(255, 255, 255)'],
      hovered: ['1', 'pointer', 'rgb(233, 233, 233)'],
    });
    await page.click('#mNext');
    assert.deepEqual(await look(page, '#csv'), {
      away: ['0.4', 'default', 'rgba(0, 0, 0, 0)'],
      hovered: ['0.4', 'default', 'rgba(0, 0, 0, 0)'],
    });
    assert.deepEqual(await look(page, '#sheetAll'), {
      away: ['0.4', 'default', 'rgb(255, 255, 255)'],
      hovered: ['0.4', 'default', 'rgb(255, 255, 255)'],
    });
    await close(app);
  });
});

describe('the timesheet', () => {
  test('all projects: header, meta, blocks by first entry with amounts only where rated, totals, signatures', async () => {
    const app = await reportPage({
      at: '2026-03-20T10:00:00',
      projects: [project('film', 'Beta & Co', 'Film <1>', { rate: 80 }), project('frei', 'Alpha', 'Frei'), project('web', 'Beta & Co', 'Web', { rate: 40 })],
      entries: [
        minutes('w1', 'web', '2026-03-09T09:00:00', 30),
        minutes('f1', 'frei', '2026-03-02T09:00:00', 60, '<i>Konzept</i>'),
        minutes('m2', 'film', '2026-03-05T10:00:00', 45, 'Dreh'),
        minutes('m1', 'film', '2026-03-03T22:30:00', 120),
        minutes('w0', 'web', '2026-03-31T23:00:00', 90, 'Nacht'),
      ],
      settings: { person: 'Eva <Ex>', firma: 'Firma & Söhne', round: 15 },
    });
    const { page } = app;
    await page.click('#sheetAll');
    await page.waitForFunction(() => document.querySelector('#sheet img').complete);
    const sheet = await readSheet(page);
    assert.equal(sheet.firmLine, 'Firma &amp; Söhne<br>erstellt am 20.03.2026');
    assert.deepEqual(sheet.logo, { alt: 'Quorvane', width: 400, height: 81 });
    assert.equal(sheet.title, 'stundenzettel');
    assert.deepEqual(sheet.meta, [
      ['Zeitraum', 'März 2026'],
      ['Kunde', 'Alpha, Beta & Co'],
      ['Mitarbeiter', 'Eva <Ex>'],
      ['Stunden gesamt', '5:45 h (5,75 h)'],
      ['Rundung', 'je Eintrag auf 15 Minuten aufgerundet'],
    ]);
    assert.deepEqual(sheet.blocks, [
      {
        head: 'Frei · Alpha',
        columns: ['Datum', 'Von', 'Bis', 'Tätigkeit', 'Dauer'],
        rows: [['02.03.2026', '09:00', '10:00', '<i>Konzept</i>', '1:00 h'], ['Summe', '1:00 h']],
      },
      {
        head: 'Film <1> · Beta & Co',
        columns: ['Datum', 'Von', 'Bis', 'Tätigkeit', 'Dauer', 'Betrag'],
        rows: [
          ['03.03.2026', '22:30', '00:30', '–', '2:00 h', '160,00 €'],
          ['05.03.2026', '10:00', '10:45', 'Dreh', '0:45 h', '60,00 €'],
          ['Summe · 80,00 € / h netto', '2:45 h', '220,00 €'],
        ],
      },
      {
        head: 'Web · Beta & Co',
        columns: ['Datum', 'Von', 'Bis', 'Tätigkeit', 'Dauer', 'Betrag'],
        rows: [
          ['09.03.2026', '09:00', '09:30', '–', '0:30 h', '20,00 €'],
          ['31.03.2026', '23:00', '00:30', 'Nacht', '1:30 h', '60,00 €'],
          ['Summe · 40,00 € / h netto', '2:00 h', '80,00 €'],
        ],
      },
    ]);
    assert.deepEqual(sheet.totals, [['Netto', '300,00 €'], ['MwSt. 19 %', '57,00 €'], ['Brutto', '357,00 €']]);
    assert.deepEqual(sheet.signatures, ['Datum, Unterschrift Auftragnehmer', 'Datum, Unterschrift Auftraggeber']);
    assert.equal(sheet.footer, 'Erstellt mit Kelbo Time Tracker');
    assert.equal(await page.evaluate(() => document.querySelector('#sheet b > i, #sheet td > i')), null);
    await close(app);
  });

  const sheets = [
    {
      name: 'one project without a rate: no amounts and no totals box; a blank person still counts',
      stored: { projects: [project('p', '', 'Ohne Satz'), project('q', 'Q', 'Anderes', { rate: 50 })], settings: { person: '  ' } },
      entries: [minutes('1', 'p', '2026-01-05T09:00:00', 30), minutes('2', 'q', '2026-01-05T08:00:00', 30)],
      button: '[data-sheet="p"]',
      check(sheet) {
        assert.deepEqual(sheet.meta.map(([label]) => label), ['Zeitraum', 'Projekt', 'Mitarbeiter', 'Stunden gesamt']);
        assert.deepEqual(sheet.meta[1], ['Projekt', 'Ohne Satz']);
        assert.deepEqual(sheet.meta[2], ['Mitarbeiter', '  ']);
        assert.deepEqual(sheet.blocks.map((b) => [b.head, b.columns.length, b.rows.at(-1)]), [['Ohne Satz', 5, ['Summe', '0:30 h']]]);
        assert.deepEqual(sheet.totals, []);
      },
    },
    {
      name: 'exact times: two entries of 10 min 30 s show 0:11 h each and 0:21 h together; empty firm and person',
      stored: { projects: [project('p', 'K', 'Exakt')], settings: { firma: '', person: '' } },
      entries: [
        { id: '1', pid: 'p', note: '', start: t('2026-01-05T09:00:00'), end: t('2026-01-05T09:10:30') },
        { id: '2', pid: 'p', note: '', start: t('2026-01-06T09:00:00'), end: t('2026-01-06T09:10:30') },
      ],
      button: '#sheetAll',
      check(sheet) {
        assert.equal(sheet.firmLine, '<br>erstellt am 20.01.2026');
        assert.deepEqual(sheet.meta.map(([label]) => label), ['Zeitraum', 'Kunde', 'Stunden gesamt']);
        assert.deepEqual(sheet.blocks[0].rows.map((cells) => cells.at(-1)), ['0:11 h', '0:11 h', '0:21 h']);
      },
    },
    {
      name: 'VAT 0 still shows the box',
      stored: { projects: [project('p', 'K', 'Satz', { rate: 60 })], settings: { vat: 0 } },
      entries: [minutes('1', 'p', '2026-01-05T09:00:00', 30)],
      button: '#sheetAll',
      check(sheet) {
        assert.deepEqual(sheet.totals, [['Netto', '30,00 €'], ['MwSt. 0 %', '0,00 €'], ['Brutto', '30,00 €']]);
      },
    },
    {
      name: 'a negative net shows the box',
      stored: { projects: [project('p', 'K', 'Gutschrift', { rate: -20 })] },
      entries: [minutes('1', 'p', '2026-01-05T09:00:00', 30)],
      button: '#sheetAll',
      check(sheet) {
        assert.deepEqual(sheet.totals, [['Netto', '-10,00 €'], ['MwSt. 19 %', '-1,90 €'], ['Brutto', '-11,90 €']]);
      },
    },
  ];
  for (const { name, stored, entries, button, check } of sheets) {
    test(name, async () => {
      const app = await reportPage({ ...stored, entries });
      await app.page.click('#main ' + button);
      check(await readSheet(app.page));
      await close(app);
    });
  }

  test('printed 60 ms after the click; paper shows the sheet alone, the screen never', async () => {
    const app = await reportPage({ projects: [project('p', 'K', 'Druck', { rate: 60 })], entries: [minutes('1', 'p', '2026-01-05T09:00:00', 30)] });
    const { page } = app;
    const shown = () =>
      page.evaluate(() => [...document.body.children].filter((el) => getComputedStyle(el).display !== 'none').map((el) => el.id || el.className));
    await page.click('#sheetAll');
    assert.equal(await page.evaluate(() => window.printed), 0);
    await page.clock.runFor(59);
    assert.equal(await page.evaluate(() => window.printed), 0);
    await page.clock.runFor(1);
    assert.equal(await page.evaluate(() => window.printed), 1);
    assert.equal(await page.locator('#sheet').isVisible(), false);
    assert.ok((await shown()).includes('app'));
    await page.emulateMedia({ media: 'print' });
    assert.deepEqual(await shown(), ['sheet']);
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(255, 255, 255)');
    // The sheet stays until the next one replaces it.
    await page.emulateMedia({ media: 'screen' });
    await page.click('#main [data-sheet="p"]');
    assert.deepEqual((await readSheet(page)).meta[2], ['Projekt', 'Druck']);
    await close(app);
  });
});
