// Projects as a user meets them: rate input, the grouped project selects, the projects page and the
// project dialog with its archive toggle and its delete cascade.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, openApp, close, stateDoc, storedDoc, KEY, COLORS, t, project, entry, toastText } from './harness.mjs';
import { loadPage, DATA_CORE } from './page-source.mjs';

const shared = useBrowser();
const toProjects = (page) => page.click('#nav button[data-p="projekte"]');

describe('rate input', () => {
  const page = loadPage([...DATA_CORE, 'data/rate.js']);
  const typed = [
    ['85', 85],
    ['85,5', 85.5],
    ['85.5', 855],
    ['1.234,56', 1234.56],
    ['85 €', 85],
    ['€ 85', 0],
    ['-20', -20],
    ['', 0],
    ['  85', 85],
    ['85,5,9', 85.5],
    ['0,00', 0],
    ['-0', 0],
    ['1e3', 1000],
    ['1e400', 0],
    ['Infinity', 0],
  ];
  for (const [text, rate] of typed) {
    test(`"${text}" is stored as ${rate}`, () => assert.equal(page.run(`parseRate(${JSON.stringify(text)})`), rate));
  }

  test('a stored rate is shown again with a decimal comma and reads back the same', () => {
    const shown = [
      [85.5, '85,5'],
      [1234.56, '1234,56'],
      [-20, '-20'],
      [0, ''],
      ['abc', ''],
    ];
    for (const [rate, text] of shown) {
      assert.equal(page.run(`rateText(${JSON.stringify(rate)})`), text);
      if (text) assert.equal(page.run(`parseRate(${JSON.stringify(text)})`), rate);
    }
  });
});

describe('project selects', () => {
  // Each option as "(value) text"; each group as "label: names"; and the value the select shows.
  const timerSelect = (page) =>
    page.evaluate(() => {
      const select = document.querySelector('#tProj');
      const items = [...select.children].map((c) =>
        c.tagName === 'OPTGROUP' ? c.label + ': ' + [...c.children].map((o) => o.textContent).join(', ') : `(${c.value}) ${c.textContent}`,
      );
      return { items, value: select.value };
    });
  const mixed = [
    project('z1', 'Zeta', 'B'),
    project('none', '', 'Kein'),
    project('typed', 'Ohne Kunde', 'Anders'),
    project('ae', 'Ärzte', 'Zahn'),
    project('arch', 'Alpha', 'Alt', { archived: true }),
    project('z2', 'Zeta', 'a'),
    project('n', 'Nord', 'Nordlicht'),
    project('px', 'Pixel', 'Pix'),
  ];
  const cases = [
    ['no projects at all', [], undefined, ['() Erst ein Projekt anlegen'], ''],
    ['only archived ones', [project('a', 'K', 'A', { archived: true })], undefined, ['() Erst ein Projekt anlegen'], ''],
    ['only archived ones, one of them preselected', [project('a', 'K', 'A', { archived: true }), project('b', 'K', 'B', { archived: true })], 'a', ['K: A'], 'a'],
    [
      'clients and names in German order, "Ohne Kunde" under O, a deleted last project',
      mixed,
      'deleted',
      ['Ärzte: Zahn', 'Nord: Nordlicht', 'Ohne Kunde: Anders, Kein', 'Pixel: Pix', 'Zeta: a, B'],
      'ae',
    ],
    ['an archived last project is offered and preselected', mixed, 'arch', ['Alpha: Alt', 'Ärzte: Zahn', 'Nord: Nordlicht', 'Ohne Kunde: Anders, Kein', 'Pixel: Pix', 'Zeta: a, B'], 'arch'],
  ];
  for (const [name, projects, lastPid, items, value] of cases) {
    test(name, async () => {
      const app = await openApp(shared, { stored: stateDoc({ projects, settings: { lastPid } }) });
      assert.deepEqual(await timerSelect(app.page), { items, value });
      await close(app);
    });
  }

  test('with the all-projects option first, and markup in names kept as text', () => {
    const page = loadPage([...DATA_CORE, 'parts/project-options.js']);
    assert.equal(page.run("projOptions('', true)"), '<option value="">Alle Projekte</option>');
    page.run(`S.projects.push({ id: 'a"b', kunde: '<K>', name: '<i>x</i>', archived: true })`);
    assert.equal(
      page.run(`projOptions('a"b', true)`),
      '<option value="">Alle Projekte</option><optgroup label="&lt;K&gt;"><option value="a&quot;b" selected>&lt;i&gt;x&lt;/i&gt;</option></optgroup>',
    );
  });
});

describe('projects page', () => {
  const cards = (page) =>
    page.evaluate(() =>
      [...document.querySelectorAll('#main .pc')].map((c) => [
        c.querySelector('.kd').textContent,
        c.querySelector('h3').textContent,
        ...[...c.querySelectorAll('.st b')].map((b) => b.textContent),
        c.classList.contains('arch') ? 'dimmed' : '',
      ]),
    );

  test('cards: active first, then client and name in German order, totals of all periods', async () => {
    const app = await openApp(shared, {
      at: '2026-03-05T10:00:00',
      stored: stateDoc({
        settings: { round: 15, view: 'projekte' },
        projects: [
          project('old', 'Ärzte', 'Alt', { archived: true, rate: 50 }),
          project('zeta', 'Zeta', 'Film', { rate: 85 }),
          project('solo', '', 'Eigenes'),
          project('bau', 'Bau', 'Zaun', { rate: 100 }),
          project('bau2', 'Bau', 'anbau', { rate: 'x' }),
          project('arch0', '', 'Archiv ohne Kunde', { archived: true }),
        ],
        entries: [
          // 7 min and 1 h 1 min count 15 min and 1 h 15 min under a 15-minute step
          entry('e1', 'zeta', '2024-06-01T09:00:00', '2024-06-01T09:07:00'),
          entry('e2', 'zeta', '2026-03-05T08:00:00', '2026-03-05T09:01:00'),
          entry('e3', 'old', '2020-01-01T09:00:00', '2020-01-01T11:00:00'),
        ],
        running: { pid: 'bau', note: '', start: t('2026-03-05T08:00:00') },
      }),
    });
    assert.deepEqual(await cards(app.page), [
      ['Ohne Kunde', 'Eigenes', '—', '0:00 h', '—', ''],
      ['Bau', 'anbau', '—', '0:00 h', '—', ''],
      ['Bau', 'Zaun', '100,00 €', '0:00 h', '0,00 €', ''],
      ['Zeta', 'Film', '85,00 €', '1:30 h', '127,50 €', ''],
      ['Ohne KundeArchiv', 'Archiv ohne Kunde', '—', '0:00 h', '—', 'dimmed'],
      ['ÄrzteArchiv', 'Alt', '50,00 €', '2:00 h', '100,00 €', 'dimmed'],
    ]);
    await close(app);
  });

  test('totals follow every change of the entries; malformed stored records count nowhere', async () => {
    const malformed = [null, 'text', [1], { id: 'm1', pid: 'a', start: '1', end: t('2026-03-04T10:00:00') },
      { id: 'm2', pid: 'a', start: t('2026-03-04T09:00:00'), end: null }, { id: 3, pid: 'a', start: 0, end: 3600000 }];
    const app = await openApp(shared, {
      stored: stateDoc({
        settings: { view: 'projekte', lastPid: 'a' },
        projects: [project('a', 'Kunde', 'Alpha', { rate: 60 })],
        entries: [...malformed, entry('e1', 'a', '2026-03-04T09:00:00', '2026-03-04T10:00:00')],
      }),
    });
    const { page } = app;
    const totals = async () => {
      await toProjects(page);
      return (await cards(page))[0].slice(3, 5);
    };
    const toEntries = () => page.click('#nav button[data-p="eintraege"]');
    assert.deepEqual(await totals(), ['1:00 h', '60,00 €']);

    await toEntries();
    await page.click('#eAdd');
    await page.fill('#eD', '2026-03-05');
    await page.fill('#eF', '08:00');
    await page.fill('#eT', '08:30');
    await page.click('#eS');
    assert.deepEqual(await totals(), ['1:30 h', '90,00 €'], 'added');

    await toEntries();
    await page.click('#main [data-edit="e1"]');
    await page.fill('#eT', '11:00');
    await page.click('#eS');
    assert.deepEqual(await totals(), ['2:30 h', '150,00 €'], 'edited');

    await toEntries();
    await page.click('#main [data-del="e1"]');
    await page.click('.ov [data-ok]');
    assert.deepEqual(await totals(), ['0:30 h', '30,00 €'], 'deleted');

    await page.click('#nav button[data-p="einstellungen"]');
    const backup = { projects: [project('a', 'Kunde', 'Alpha', { rate: 60 })], entries: [null, entry('b1', 'a', '2026-03-02T09:00:00', '2026-03-02T12:00:00')] };
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#bImp')]);
    await chooser.setFiles({ name: 'sicherung.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(backup)) });
    await page.click('.ov [data-ok]');
    assert.deepEqual(await totals(), ['3:00 h', '180,00 €'], 'backup loaded');
    await close(app);
  });

  test('no projects: the empty-state card leads into the dialog', async () => {
    const app = await openApp(shared, { stored: stateDoc({ settings: { view: 'projekte' } }) });
    const { page } = app;
    assert.equal(await page.locator('#main .pgrid').count(), 0);
    assert.match(await page.locator('#main .empty').textContent(), /^Noch keine Projekte\./);
    await page.click('#pAdd2');
    assert.equal(await page.locator('.ov .hd').textContent(), 'Neues Projekt');
    await close(app);
  });

  test('markup in names and colours stays text', async () => {
    const evil = '<img src=x onerror="window.hit=1">';
    const app = await openApp(shared, {
      stored: stateDoc({ settings: { view: 'projekte' }, projects: [project('p"x', evil, evil, { color: 'red;background:url(x)' })] }),
    });
    const { page } = app;
    assert.deepEqual(await cards(page), [[evil, evil, '—', '0:00 h', '—', '']]);
    assert.equal(await page.locator('#main .bar2').getAttribute('style'), 'background:#555');
    await page.click('#main [data-pedit]');
    assert.equal(await page.inputValue('#dN'), evil);
    assert.equal(await page.evaluate(() => window.hit), undefined);
    await close(app);
  });
});

describe('project dialog', () => {
  const field = (page, id) => page.inputValue(id);

  test('creating: trimmed texts, parsed rate, next colour, preselected on the timer, written at once', async () => {
    const existing = Array.from({ length: 9 }, (_, i) => project('p' + i, 'K', 'P' + i, { color: COLORS[i % 8] }));
    const app = await openApp(shared, { at: '2026-03-05T10:00:00', stored: stateDoc({ projects: existing, settings: { view: 'projekte' } }) });
    const { page } = app;
    await page.click('#pAdd');
    assert.equal(await page.locator('.ov .hd').textContent(), 'Neues Projekt');
    assert.equal(await page.locator('.ov #dA, .ov #dD').count(), 0);
    await page.clock.runFor(30);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'dK');
    await page.fill('#dK', '  Musterkunde GmbH ');
    await page.fill('#dN', ' Imagefilm ');
    await page.fill('#dR', '1.234,56');
    await page.press('#dR', 'Enter');
    assert.equal(await page.locator('.ov').count(), 0);
    assert.equal(await toastText(page), 'Projekt angelegt');
    const doc = await storedDoc(page);
    const created = doc.projects[9];
    assert.deepEqual(Object.keys(created), ['id', 'kunde', 'name', 'rate', 'archived', 'color', 'created']);
    assert.match(created.id, /^[0-9a-z]{14}$/);
    assert.deepEqual(
      { ...created, id: undefined },
      { id: undefined, kunde: 'Musterkunde GmbH', name: 'Imagefilm', rate: 1234.56, archived: false, color: COLORS[1], created: t('2026-03-05T10:00:00') + 30 },
    );
    assert.equal(doc.settings.lastPid, created.id);
    await page.click('#nav button[data-p="timer"]');
    assert.equal(await page.inputValue('#tProj'), created.id);
    await close(app);
  });

  test('an empty name is refused in the error line and nothing changes', async () => {
    const stored = stateDoc({ settings: { view: 'projekte' } });
    const app = await openApp(shared, { stored });
    const { page } = app;
    await page.click('#pAdd');
    await page.fill('#dK', 'Kunde');
    await page.fill('#dN', '   ');
    await page.click('#dS');
    assert.equal(await page.locator('#dE').textContent(), 'Bitte einen Projektnamen eingeben.');
    assert.equal(await field(page, '#dK'), 'Kunde');
    assert.deepEqual(await storedDoc(page), stored);
    await close(app);
  });

  test('editing: fields filled, suggestions of all clients, same record updated, written even unchanged', async () => {
    const projects = [
      project('a', 'Zeta', 'Film', { rate: 85.5, color: COLORS[3], created: 7 }),
      project('b', 'Ärzte', 'Alt', { archived: true }),
      project('c', 'Zeta', 'Spot'),
      project('d', '', 'Solo'),
    ];
    const app = await openApp(shared, { stored: stateDoc({ projects, settings: { view: 'projekte' } }) });
    const { page } = app;
    await page.click('#main [data-pedit="a"]');
    assert.equal(await page.locator('.ov .hd').textContent(), 'Projekt bearbeiten');
    assert.deepEqual([await field(page, '#dK'), await field(page, '#dN'), await field(page, '#dR')], ['Zeta', 'Film', '85,5']);
    assert.deepEqual(await page.locator('#kl option').evaluateAll((os) => os.map((o) => o.value)), ['Ärzte', 'Zeta']);
    assert.equal(await page.locator('#dA').textContent(), 'Archivieren');

    await page.evaluate((key) => localStorage.removeItem(key), KEY);
    await page.click('#dS');
    assert.equal(await toastText(page), 'Gespeichert');
    assert.deepEqual((await storedDoc(page)).projects[0], projects[0]);

    await page.click('#main [data-pedit="a"]');
    await page.fill('#dK', ' Neu ');
    await page.fill('#dN', 'Kino');
    await page.fill('#dR', '');
    await page.press('#dN', 'Enter');
    assert.deepEqual((await storedDoc(page)).projects[0], { ...projects[0], kunde: 'Neu', name: 'Kino', rate: 0 });
    await page.click('#main [data-pedit="a"]');
    assert.equal(await field(page, '#dR'), '');
    await close(app);
  });

  test('Abbrechen and Escape close without a change', async () => {
    const stored = stateDoc({ projects: [project('a', 'K', 'A')], settings: { view: 'projekte' } });
    const app = await openApp(shared, { stored });
    const { page } = app;
    for (const leave of [() => page.click('.ov [data-x]'), () => page.keyboard.press('Escape')]) {
      await page.click('#main [data-pedit="a"]');
      await page.fill('#dN', 'Anders');
      await leave();
      assert.equal(await page.locator('.ov').count(), 0);
    }
    await page.clock.runFor(250);
    assert.deepEqual((await storedDoc(page)).projects, stored.projects);
    await close(app);
  });

  test('archiving and reactivating: debounced write, typed text dropped, a run on it goes on', async () => {
    const app = await openApp(shared, {
      at: '2026-03-05T10:00:00',
      stored: stateDoc({
        projects: [project('a', 'K', 'A'), project('b', 'K', 'B')],
        running: { pid: 'a', note: '', start: t('2026-03-05T09:00:00') },
        settings: { view: 'projekte' },
      }),
    });
    const { page } = app;
    await page.click('#main [data-pedit="a"]');
    await page.fill('#dN', 'Umbenannt');
    await page.click('#dA');
    assert.equal(await toastText(page), 'Archiviert');
    assert.equal((await storedDoc(page)).projects[0].archived, false);
    await page.clock.runFor(250);
    const doc = await storedDoc(page);
    assert.deepEqual([doc.projects[0].archived, doc.projects[0].name, doc.running.pid], [true, 'A', 'a']);
    assert.equal(await page.locator('#main .pc.arch h3').textContent(), 'A');

    await page.click('#nav button[data-p="timer"]');
    assert.equal(await page.inputValue('#tProj'), 'a');
    await page.click('#nav button[data-p="projekte"]');
    await page.click('#main [data-pedit="a"]');
    assert.equal(await page.locator('#dA').textContent(), 'Wieder aktivieren');
    await page.click('#dA');
    assert.equal(await toastText(page), 'Wieder aktiv');
    await page.clock.runFor(250);
    assert.equal((await storedDoc(page)).projects[0].archived, false);
    await close(app);
  });

  describe('deleting', () => {
    const fixture = (n) =>
      stateDoc({
        projects: [project('a', 'K', 'A'), project('b', 'K', 'B')],
        entries: [
          entry('keep', 'b', '2026-03-05T08:00:00', '2026-03-05T09:00:00'),
          ...Array.from({ length: n }, (_, i) => entry('x' + i, 'a', '2026-03-04T08:00:00', '2026-03-04T09:00:00')),
        ],
        settings: { view: 'projekte', lastPid: 'a' },
      });
    const texts = [
      [0, 'Das Projekt hat keine Einträge.'],
      [1, 'Damit werden auch 1 erfasste Eintrag gelöscht. Tipp: Archivieren behält alles.'],
      [2, 'Damit werden auch 2 erfasste Einträge gelöscht. Tipp: Archivieren behält alles.'],
    ];
    for (const [n, text] of texts) {
      test(`with ${n} entries the confirmation says so; cancelling keeps everything`, async () => {
        const stored = fixture(n);
        const app = await openApp(shared, { stored });
        const { page } = app;
        await page.click('#main [data-pedit="a"]');
        await page.click('#dD');
        assert.equal(await page.locator('.ov').count(), 1);
        assert.deepEqual(await page.locator('.ov .hd, .ov .bd, .ov [data-ok]').allTextContents(), ['Projekt löschen?', text, 'Löschen']);
        await page.click('.ov [data-x]');
        assert.equal(await page.locator('.ov').count(), 0);
        assert.deepEqual(await storedDoc(page), stored);
        await close(app);
      });
    }

    test('confirmed: project, its entries and a run on it go at once, nothing else changes', async () => {
      const stored = fixture(2);
      stored.running = { pid: 'a', note: 'läuft', start: t('2026-03-05T09:00:00') };
      const app = await openApp(shared, { at: '2026-03-05T10:00:00', stored });
      const { page } = app;
      assert.equal(await page.locator('#barLive').isVisible(), true);
      await page.click('#main [data-pedit="a"]');
      await page.click('#dD');
      await page.clock.runFor(30);
      await page.keyboard.press('Enter');
      assert.equal(await toastText(page), 'Projekt gelöscht');
      assert.equal(await page.locator('#barLive').isHidden(), true);
      assert.equal(await page.title(), 'Kelbo Time Tracker');
      const doc = await storedDoc(page);
      assert.deepEqual(doc.projects.map((p) => p.id), ['b']);
      assert.deepEqual(doc.entries.map((e) => e.id), ['keep']);
      assert.equal(doc.running, null);
      assert.equal(doc.settings.lastPid, 'a');
      assert.deepEqual(await page.locator('#main .pc h3').allTextContents(), ['B']);
      await page.click('#nav button[data-p="timer"]');
      assert.equal(await page.inputValue('#tProj'), 'b');
      await close(app);
    });

    test('colours: after the second of three is deleted, a new project repeats the third one', async () => {
      const app = await openApp(shared, { stored: stateDoc({ settings: { view: 'projekte' } }) });
      const { page } = app;
      for (const name of ['Eins', 'Zwei', 'Drei']) {
        await page.click('#pAdd');
        await page.fill('#dN', name);
        await page.click('#dS');
      }
      const zwei = (await storedDoc(page)).projects[1].id;
      await page.click(`#main [data-pedit="${zwei}"]`);
      await page.click('#dD');
      await page.click('.ov [data-ok]');
      await page.click('#pAdd');
      await page.fill('#dN', 'Vier');
      await page.click('#dS');
      const colours = (await storedDoc(page)).projects.map((p) => [p.name, p.color]);
      assert.deepEqual(colours, [['Eins', COLORS[0]], ['Drei', COLORS[2]], ['Vier', COLORS[2]]]);
      await close(app);
    });
  });
});
