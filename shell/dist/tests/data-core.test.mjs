// The data core's pure rules: formatters, durations, money, periods, loading and saving.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadPage, memoryStorage, DATA_CORE } from './page-source.mjs';
import { buildSetting } from './build-settings.mjs';
import { t, KEY } from './harness.mjs';

const MIN = 60000;
const HOUR = 3600000;

function core(options) {
  const page = loadPage(DATA_CORE, options);
  page.json = (code) => JSON.parse(page.run('JSON.stringify(' + code + ')'));
  return page;
}

describe('formatters', () => {
  const page = core({ at: '2026-03-05T10:00:00' });
  const cases = [
    ['nf2(1234.5)', '1.234,50'],
    ['nf2(1000)', '1.000,00'],
    ['nf2(999.5)', '999,50'],
    ['nf2(0.125)', '0,13'],
    ['nf2(2.675)', '2,68'],
    ['nf2(1.005)', '1,01'],
    ['nf2(-0.125)', '-0,13'],
    ['nf2(999.995)', '1.000,00'],
    ['nf2(-1234.5)', '-1.234,50'],
    ['nf2(1e21)', '1.000.000.000.000.000.000.000,00'],
    ['nf2(1.5e-7)', '0,00'],
    ['nf2(0.005)', '0,01'],
    ['eur(1234.5)', '1.234,50 €'],
    ['eur(0)', '0,00 €'],
    ['eur(-85)', '-85,00 €'],
    ['eur(NaN)', '0,00 €'],
    ['eur(undefined)', '0,00 €'],
    ['eur("abc")', '0,00 €'],
    ['pad(7)', '07'],
    ['pad(0)', '00'],
    ['pad(12)', '12'],
    ['pad(123)', '123'],
    ['hms(0)', '00:00:00'],
    ['hms(59999)', '00:00:59'],
    ['hms(3723900)', '01:02:03'],
    ['hms(100 * 3600000)', '100:00:00'],
    ['hms(-5000)', '00:00:00'],
    ['hm(29999)', '0:00'],
    ['hm(30000)', '0:01'],
    ['hm(59 * 60000 + 30000)', '1:00'],
    ['hm(8 * 3600000 + 5 * 60000)', '8:05'],
    ['hm(125 * 3600000)', '125:00'],
    ['hm(-60000)', '0:00'],
    ['hdec(90 * 60000)', '1,50'],
    ['hdec(80 * 60000)', '1,33'],
    ['hdec(37.5 * 60000)', '0,63'],
    ['hdec(1000 * 3600000)', '1.000,00'],
    ['tOf(new Date(2026, 2, 5, 9, 5).getTime())', '09:05'],
    ['tOf(new Date(2026, 2, 5, 23, 59, 59).getTime())', '23:59'],
    ['dOf(new Date(2026, 2, 5, 0, 0).getTime())', '2026-03-05'],
    ['dayTitle("2026-03-05")', 'Heute · Donnerstag, 5. März'],
    ['dayTitle("2026-03-04")', 'Gestern · Mittwoch, 4. März'],
    ['dayTitle("2026-02-27")', 'Freitag, 27. Februar'],
    ['dayTitle("2025-12-31")', 'Mittwoch, 31. Dezember 2025'],
    [`esc("<a href=\\"x\\">'&'</a>")`, '&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;'],
    ['esc(undefined)', ''],
    ['esc(null)', ''],
    ['esc(12.5)', '12.5'],
  ];
  for (const [code, expected] of cases) {
    test(code, () => assert.equal(page.run(code), expected));
  }

  test('the day after the 23-hour day is still "Gestern"', () => {
    const monday = core({ at: '2026-03-30T00:30:00' });
    assert.equal(monday.run('dayTitle("2026-03-29")'), 'Gestern · Sonntag, 29. März');
  });

  test('clock and minute texts at 30 s', () => {
    assert.deepEqual([page.run('hms(30000)'), page.run('hm(30000)')], ['00:00:30', '0:01']);
  });
});

describe('durations and money', () => {
  const cases = [
    // [rounding step, raw duration in ms, counted duration in ms]
    [15, 1000, 15 * MIN],
    [15, 15 * MIN, 15 * MIN],
    [15, 15 * MIN + 1000, 30 * MIN],
    [15, 0, 0],
    [5, 7.5 * MIN, 10 * MIN],
    [0, 7.5 * MIN, 7.5 * MIN],
    [30, 30 * MIN + 1, 60 * MIN],
    ['15', 1000, 15 * MIN],
    ['abc', 7.5 * MIN, 7.5 * MIN],
    [null, 7.5 * MIN, 7.5 * MIN],
  ];
  for (const [round, raw, expected] of cases) {
    test(`step ${JSON.stringify(round)}: ${raw} ms counts ${expected} ms`, () => {
      const page = core();
      page.run(`S.settings.round = ${JSON.stringify(round)}`);
      assert.equal(page.run(`dur({ start: 1000, end: 1000 + ${raw} })`), expected);
    });
  }

  test('a running timer is never rounded and counts up to now', () => {
    const page = core({ at: '2026-03-05T10:07:12' });
    page.run('S.settings.round = 30');
    assert.equal(page.run(`dur({ start: ${t('2026-03-05T10:00:00')}, end: 0 })`), 7 * MIN + 12000);
  });

  test('an entry that ends before it starts counts 0', () => {
    assert.equal(core().run('dur({ start: 5000, end: 1000 })'), 0);
  });

  test('money totals add the amounts of each entry, at the current rate', () => {
    const page = core();
    page.run(`S.projects.push({ id: 'p', name: 'A', rate: 85 }, { id: 'n', name: 'N', rate: -10 }, { id: 't', name: 'T', rate: '50' });
      var three = [1, 2, 3].map((i) => ({ id: 'e' + i, pid: 'p', start: 0, end: ${80 * MIN} }));`);
    assert.equal(page.run('eurCents(netCents([three[0]]))'), '113,33 €');
    assert.equal(page.run('eurCents(netCents(three))'), '340,00 €');
    assert.equal(page.run(`netCents([{ pid: 'gone', start: 0, end: ${HOUR} }])`), 0n);
    assert.equal(page.run(`netCents([{ pid: 'n', start: 0, end: ${HOUR} }])`), -1000n);
    assert.equal(page.run(`netCents([{ pid: 't', start: 0, end: ${HOUR} }])`), 5000n);
    page.run("S.projects[0].rate = 'x'");
    assert.equal(page.run('netCents(three)'), 0n);
  });

  test('proj finds archived projects, skips records without an id and knows no other id', () => {
    const page = core();
    page.run("S.projects.push(null, 'x', { id: 'a', archived: true })");
    assert.equal(page.run("proj('a').id"), 'a');
    assert.equal(page.run("proj('b')"), undefined);
  });

  test('ids: time in base 36 and six random digits', () => {
    const page = core();
    const ids = page.json('[uid(), uid()]');
    for (const id of ids) assert.match(id, /^[0-9a-z]{14}$/);
    assert.equal(ids[0].slice(0, 8), ids[1].slice(0, 8));
    assert.equal(ids[0].slice(0, 8), t('2026-03-05T10:00:00').toString(36));
  });
});

describe('periods in Berlin time', () => {
  const page = core();

  test('weeks start on Monday 00:00', () => {
    assert.equal(page.run(`startOfWeek(${t('2026-03-08T18:00:00')})`), t('2026-03-02T00:00:00'));
    assert.equal(page.run(`startOfWeek(${t('2026-03-09T10:00:00')})`), t('2026-03-09T00:00:00'));
  });

  test('month indexes outside 0 to 11 carry into the year', () => {
    assert.equal(page.run('startOfMonth(2026, 12)'), t('2027-01-01T00:00:00'));
    assert.equal(page.run('startOfMonth(2026, -1)'), t('2025-12-01T00:00:00'));
  });

  const lengths = [
    ['day of the spring change', 'dayPeriod', t('2026-03-29T12:00:00'), t('2026-03-29T00:00:00'), 23],
    ['day of the autumn change', 'dayPeriod', t('2026-10-25T12:00:00'), t('2026-10-25T00:00:00'), 25],
    ['ordinary day', 'dayPeriod', t('2026-03-05T23:59:00'), t('2026-03-05T00:00:00'), 24],
    ['week of the autumn change', 'weekPeriod', t('2026-10-25T23:30:00'), t('2026-10-19T00:00:00'), 169],
    ['week of the spring change', 'weekPeriod', t('2026-03-23T00:00:00'), t('2026-03-23T00:00:00'), 167],
  ];
  for (const [name, fn, time, from, hours] of lengths) {
    test(`${name} lasts ${hours} h`, () => {
      const [start, end] = page.json(`${fn}(${time})`);
      assert.equal(start, from);
      assert.equal((end - start) / HOUR, hours);
    });
  }

  test('an entry belongs to the period in which it starts, the end excluded', () => {
    const p = core();
    p.run(`S.entries.push(
      { id: 'late', pid: 'p', start: ${t('2026-10-25T23:30:00')}, end: ${t('2026-10-26T00:30:00')} },
      { id: 'next', pid: 'p', start: ${t('2026-10-26T00:00:00')}, end: ${t('2026-10-26T01:00:00')} },
      { id: 'broken', pid: 'p', start: 'x', end: 5 },
      { id: 'first', pid: 'p', start: ${t('2026-10-25T00:00:00')}, end: ${t('2026-10-25T01:00:00')} })`);
    const ids = (range) => p.json(`inRange(...dayPeriod(${range})).map((e) => e.id)`);
    assert.deepEqual(ids(t('2026-10-25T12:00:00')), ['late', 'first']);
    assert.deepEqual(ids(t('2026-10-26T12:00:00')), ['next']);
  });

  test('the running item joins only the period in which the run started', () => {
    const p = core({ at: '2026-03-05T10:00:00' });
    p.run(`S.running = { pid: 'p', note: 'n', start: ${t('2026-03-04T22:00:00')} }`);
    assert.deepEqual(p.json(`liveList(...dayPeriod()).map((e) => e.id)`), []);
    assert.deepEqual(p.json(`liveList(...weekPeriod())`), [{ id: '_run', pid: 'p', note: 'n', start: t('2026-03-04T22:00:00'), end: 0 }]);
    p.run("S.running = { pid: 'p', start: 'x' }");
    assert.deepEqual(p.json('liveList(0, Infinity)'), []);
  });
});

describe('loading', () => {
  const stored = (doc) => core({ storage: memoryStorage({ [KEY]: typeof doc === 'string' ? doc : JSON.stringify(doc) }) });
  const defaults = { v: 1, projects: [], entries: [], running: null, settings: { person: '', firma: 'Quorvane UG (haftungsbeschränkt)', round: 0, vat: 19, view: 'timer', welcomed: false } };

  test('an empty store gives the defaults', async () => {
    const page = core();
    await page.run('load()');
    assert.deepEqual(page.json('S'), defaults);
  });

  test('stored values win, missing settings take their defaults, unknown members follow the known ones', async () => {
    const page = stored({ extra: 1, settings: { lastPid: 'p1', person: 'Ada', odd: [1] }, projects: [{ id: 'p1', z: 1, a: 2 }] });
    await page.run('load()');
    const text = page.run('JSON.stringify(S)');
    assert.equal(
      text,
      '{"v":1,"projects":[{"id":"p1","z":1,"a":2}],"entries":[],"running":null,' +
        '"settings":{"person":"Ada","firma":"Quorvane UG (haftungsbeschränkt)","round":0,"vat":19,"view":"timer","welcomed":false,"lastPid":"p1","odd":[1]},"extra":1}',
    );
  });

  test('a member named __proto__ is kept as data and changes nothing else', async () => {
    const page = stored('{"__proto__":{"polluted":true},"settings":{"__proto__":{"vat":7}}}');
    await page.run('load()');
    assert.equal(page.run('S.polluted'), undefined);
    assert.equal(page.run('S.settings.vat'), 19);
    assert.match(page.run('JSON.stringify(S)'), /"__proto__":\{"polluted":true\}/);
  });

  const unusable = ['{broken', '[1,2]', '5', '"text"', 'null', '{"projects":"x"}', '{"entries":{}}', '{"settings":"x"}'];
  for (const text of unusable) {
    test(`unusable stored text ${text} is set aside before the first write`, async () => {
      const page = stored(text);
      await page.run('load()');
      assert.deepEqual(page.json('[S.projects, S.entries, S.settings.vat]'), [[], [], 19]);
      page.run('save(true)');
      assert.equal(page.storage.items.get(KEY + '.unlesbar'), text);
      assert.equal(JSON.parse(page.storage.items.get(KEY)).v, 1);
    });
  }

  test('a copy set aside earlier is never overwritten: the new one goes under the next free key', async () => {
    const family = KEY + '.unlesbar';
    const cases = [
      [{ [family]: 'first' }, family + '.2'],
      [{ [family]: 'first', [family + '.2']: 'second' }, family + '.3'],
      [{ [family + '.2']: 'second' }, family],
    ];
    for (const [earlier, next] of cases) {
      const page = core({ storage: memoryStorage({ ...earlier, [KEY]: '{broken' }) });
      await page.run('load()');
      page.run('save(true)');
      for (const [key, text] of Object.entries(earlier)) assert.equal(page.storage.items.get(key), text, key);
      assert.equal(page.storage.items.get(next), '{broken', next);
    }
  });

  test('members stored as objects read as empty text and 0 without converting them', () => {
    const page = core();
    const cases = [
      ['str({ toString: 1 })', ''],
      ['str([1, 2])', ''],
      ['str(0)', '0'],
      ['esc({ toString: 1 })', ''],
      ['num({ toString: 1, valueOf: 1 })', 0],
      ['num([5])', 0],
      ['num("7")', 7],
    ];
    for (const [code, expected] of cases) assert.equal(page.run(code), expected, code);
  });

  test('settings null load as the default settings without setting anything aside', async () => {
    const page = stored({ settings: null, projects: [{ id: 'a' }] });
    await page.run('load()');
    assert.equal(page.json('S.settings').vat, 19);
    page.run('save(true)');
    assert.equal(page.storage.items.has(KEY + '.unlesbar'), false);
  });

  test('a refused read leaves the defaults', async () => {
    const storage = memoryStorage();
    storage.getItem = () => {
      throw new Error('denied');
    };
    const page = core({ storage });
    await page.run('load()');
    assert.deepEqual(page.json('S'), defaults);
  });
});

describe('saving', () => {
  async function loaded() {
    const page = core();
    await page.run('load()');
    page.writes = () => (page.storage.items.has(KEY) ? JSON.parse(page.storage.items.get(KEY)) : null);
    return page;
  }

  test('a burst of delayed saves ends in one write 250 ms after the last, with the state at that moment', async () => {
    const page = await loaded();
    let writes = 0;
    const setItem = page.storage.setItem;
    page.storage.setItem = function (...args) {
      writes++;
      return setItem.apply(this, args);
    };
    for (let i = 0; i < 10; i++) {
      page.run(`S.settings.person = 'p${i}'; save()`);
      page.clock.advance(100);
    }
    page.run("S.settings.person = 'after'");
    page.clock.advance(149);
    assert.equal(writes, 0);
    page.clock.advance(1);
    assert.equal(writes, 1);
    assert.equal(page.writes().settings.person, 'after');
  });

  test('save(true) cancels the pending write and writes at once', async () => {
    const page = await loaded();
    page.run("save(); S.settings.person = 'x'; save(true)");
    assert.equal(page.writes().settings.person, 'x');
    page.storage.items.clear();
    page.clock.advance(1000);
    assert.equal(page.writes(), null);
  });

  test('a failed write is reported until a write succeeds, and the next write stores everything', async () => {
    const page = await loaded();
    page.storage.failWrites = true;
    page.run("S.settings.person = 'a'; save(true); save(true)");
    assert.deepEqual(page.storeProblems(), ['write']);
    page.storage.failWrites = false;
    page.run("S.settings.firma = 'b'; save(true)");
    await Promise.resolve();
    assert.deepEqual([page.writes().settings.person, page.writes().settings.firma], ['a', 'b']);
    assert.deepEqual(page.storeProblems(), ['write', null]);
    page.storage.failWrites = true;
    page.run("S.settings.firma = 'c'; save(true)");
    assert.deepEqual(page.storeProblems(), ['write', null, 'write']);
  });

  // In the program, only the program's answer about the disk counts: one question at a time, about
  // the latest write, the next one as soon as the previous answer is in, and each answer applies to
  // the write it was about.
  describe('where the program can look at the disk', () => {
    const COMMIT = Number(buildSetting('KELBO_STORE_COMMIT_MS'));
    const RETRY = 3000;
    const digest = async (text) => Buffer.from(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text))).toString('hex');
    // The program names a document by its text without the spaces around it.
    const documentDigest = (text) => digest(text.trim());
    // A program that keeps the questions for the test to answer.
    const inProgram = async (more = {}) => {
      const asked = [];
      const invoke = (command, args) => new Promise((resolve) => asked.push({ command, args, resolve }));
      const page = core({ globals: { __SHELL_INTERNALS__: { invoke }, crypto, ...more } });
      await page.run('load()');
      page.asked = asked;
      page.texts = [];
      const setItem = page.storage.setItem;
      page.storage.setItem = function (key, value) {
        if (key === KEY) page.texts.push(value);
        return setItem.call(this, key, value);
      };
      return page;
    };
    // Hashing runs off the page's thread: answers and questions settle in real time.
    const settled = () => new Promise((resolve) => setTimeout(resolve, 50));
    const write = (page, person) => page.run(`S.settings.person = '${person}'; save(true)`);
    const answer = async (page, n, stored) => {
      page.asked[n].resolve({ stored });
      await settled();
    };
    const afterCommit = async (page) => {
      page.clock.advance(COMMIT);
      await settled();
    };

    test('a missing answer on the disk warns even with a later write waiting; only the latest found there ends it', async () => {
      const page = await inProgram();
      write(page, 'a');
      page.clock.advance(COMMIT - 1);
      await settled();
      assert.equal(page.asked.length, 0, 'asked before the engine commits');
      page.clock.advance(1);
      await settled();
      const stored = page.storage.items.get(KEY);
      assert.deepEqual([page.asked[0].command, { ...page.asked[0].args }], ['check_stored_item', { key: KEY, sha256: await documentDigest(stored) }]);

      // Later writes wait for the answer, however long it takes.
      write(page, 'b');
      write(page, 'c');
      const latest = await documentDigest(page.storage.items.get(KEY));
      page.clock.advance(20 * COMMIT);
      await settled();
      assert.equal(page.asked.length, 1);
      await answer(page, 0, false);
      assert.deepEqual(page.storeProblems(), ['write']);
      // The latest write is asked about at once.
      assert.equal(page.asked.length, 2);
      assert.equal(page.asked[1].args.sha256, latest);

      // Found on the disk, but a later write is already waiting: that one decides.
      write(page, 'd');
      await answer(page, 1, true);
      assert.deepEqual(page.storeProblems(), ['write']);
      assert.equal(page.asked.length, 3);
      await answer(page, 2, true);
      assert.deepEqual(page.storeProblems(), ['write', null]);
      // Nothing waits: no further question.
      page.clock.advance(20 * COMMIT);
      await settled();
      assert.equal(page.asked.length, 3);
    });

    test('writes close together: each answer applies to its own write, and a close over one found on the disk writes nothing', async () => {
      const cases = [
        // The second write comes before the first is asked about: only the second is asked.
        { name: 'both before the question', between: async () => {}, questions: 1 },
        // The second comes while the first is asked about: the first answer is about the first.
        { name: 'the second while the first is asked', between: afterCommit, questions: 2 },
      ];
      for (const c of cases) {
        const page = await inProgram();
        write(page, 'a');
        await c.between(page);
        write(page, 'b');
        await afterCommit(page);
        for (let n = 0; n < c.questions; n++) await answer(page, n, true);
        assert.equal(page.asked.length, c.questions, c.name);
        assert.deepEqual(page.storeProblems(), [], c.name);

        const written = page.texts.length;
        const held = await page.run('heldForClose()');
        assert.equal(page.texts.length, written, `${c.name}: written again at the close`);
        const stored = page.storage.items.get(KEY);
        assert.equal(JSON.parse(stored).settings.person, 'b', c.name);
        assert.deepEqual({ ...held }, { sha256: await documentDigest(stored), length: stored.length, refused: null }, c.name);
        // Nor is it written again later, nor asked about.
        page.clock.advance(60000);
        await settled();
        assert.equal(page.texts.length, written, c.name);
        assert.equal(page.asked.length, c.questions, c.name);
      }
    });

    test('a write missing on the disk is written again on its own, in another text of the same length, until it is found', async () => {
      const page = await inProgram();
      write(page, 'a');
      for (let round = 0; round < 3; round++) {
        await afterCommit(page);
        await answer(page, page.asked.length - 1, false);
        page.clock.advance(RETRY - 1);
        assert.equal(page.texts.length, round + 1, 'written again too early');
        page.clock.advance(1);
        assert.equal(page.texts.length, round + 2);
      }
      // Every text differs from the one before, so that the engine does not skip it; all are the same
      // document, of the same length, and known to the program by one name.
      const texts = page.texts;
      assert.ok(texts.every((text, n) => n === 0 || text !== texts[n - 1]));
      assert.ok(texts.every((text) => text.length === texts[0].length && JSON.parse(text).settings.person === 'a'));
      await afterCommit(page);
      assert.ok(page.asked.every((question) => question.args.sha256 === page.asked[0].args.sha256));
      assert.equal(page.asked[0].args.sha256, await documentDigest(texts[0]));
      await answer(page, page.asked.length - 1, true);
      assert.deepEqual(page.storeProblems(), ['write', null]);
      page.clock.advance(60000);
      assert.equal(texts.length, 4, 'written again although found on the disk');
    });

    test('the document that fills the store to its last character is still written again', async () => {
      const page = await inProgram();
      write(page, 'a');
      // From now on the store takes nothing longer than what it holds.
      const room = page.storage.items.get(KEY).length;
      const setItem = page.storage.setItem;
      page.storage.setItem = function (key, value) {
        if (String(value).length > room) throw new Error('QuotaExceededError');
        return setItem.call(this, key, value);
      };
      write(page, 'b');
      await afterCommit(page);
      await answer(page, 0, false);
      page.clock.advance(RETRY);
      await afterCommit(page);
      assert.equal(page.asked.length, 2, 'the retry was refused');
      assert.deepEqual(JSON.parse(page.storage.items.get(KEY)).settings.person, 'b');
      await answer(page, 1, true);
      assert.deepEqual(page.storeProblems(), ['write', null]);
    });

    test('before the window closes: what the page holds, and why local storage did not take it', async () => {
      const page = await inProgram();
      page.run("S.settings.person = 'a'; save()");
      const held = await page.run('heldForClose()');
      const stored = page.storage.items.get(KEY);
      assert.equal(JSON.parse(stored).settings.person, 'a', 'stored at once');
      assert.deepEqual({ ...held }, { sha256: await documentDigest(stored), length: stored.length, refused: null });

      page.storage.failWrites = true;
      page.run("S.settings.person = 'b'; save()");
      const refused = await page.run('heldForClose()');
      assert.equal(refused.refused, 'room');
      assert.equal(refused.sha256, await digest(page.run('storedForm(S)')));
      assert.equal(page.storage.items.get(KEY), stored);

      const unreadable = core({ storage: memoryStorage({ [KEY]: '{broken' }), globals: { __SHELL_INTERNALS__: { invoke: () => new Promise(() => {}) }, crypto } });
      assert.equal(await unreadable.run('heldForClose()'), null, 'asked before the stored document is read');
      await unreadable.run('load()');
      unreadable.storage.failWrites = true;
      unreadable.run("S.settings.person = 'c'; save()");
      assert.equal((await unreadable.run('heldForClose()')).refused, 'unreadable');
      assert.equal(unreadable.storage.items.get(KEY), '{broken');
    });

    test('the answer at a close describes one write, even when another follows while it is hashed', async () => {
      const page = await inProgram();
      const answered = page.run("S.settings.person = 'a'; heldForClose()");
      const stored = page.storage.items.get(KEY);
      page.storage.failWrites = true;
      page.run("S.settings.person = 'longer'; save(true)");
      assert.deepEqual({ ...(await answered) }, { sha256: await documentDigest(stored), length: stored.length, refused: null });
    });

    test('a close after the disk missed the latest write writes it again, so that room made since brings it there', async () => {
      const page = await inProgram();
      write(page, 'a');
      await afterCommit(page);
      const missed = page.storage.items.get(KEY);
      await answer(page, 0, false);
      const held = await page.run('heldForClose()');
      const again = page.storage.items.get(KEY);
      assert.notEqual(again, missed);
      assert.deepEqual(JSON.parse(again), JSON.parse(missed));
      assert.deepEqual({ ...held }, { sha256: await documentDigest(missed), length: again.length, refused: null });
    });

    test('no answer proves nothing: the warning stays', async () => {
      const noAnswers = [
        ['a refused command', { invoke: () => Promise.reject(new Error('not found')) }],
        ['a command that throws', { invoke: () => { throw new Error('no bridge'); } }],
        ['an answer without a verdict', { invoke: async () => ({}) }],
        ['the program does not know', { invoke: async () => ({ stored: null }) }],
        ['hashing fails', { invoke: async () => ({ stored: true }), crypto: { subtle: { digest: () => Promise.reject(new Error('no digest')) } } }],
      ];
      for (const [name, { invoke, ...more }] of noAnswers) {
        const page = core({ globals: { __SHELL_INTERNALS__: { invoke }, crypto, ...more } });
        await page.run('load()');
        page.storage.failWrites = true;
        write(page, 'a');
        page.storage.failWrites = false;
        write(page, 'b');
        await afterCommit(page);
        assert.deepEqual(page.storeProblems(), ['write'], name);
      }
    });
  });

  test('the stored form is the document as JSON, with characters beyond Latin-1 escaped where that takes less room', async () => {
    const page = await loaded();
    // What WebKit counts: one byte a character while the text is all Latin-1, else two for all of it.
    const cost = (text) => (/[^\u0000-\u00ff]/.test(text) ? 2 : 1) * text.length;
    const entries = (note) =>
      `Array.from({ length: 700 }, (_, i) => ({ id: 'e' + i, pid: 'p', start: i, end: i + 1, note: i === 650 ? ${JSON.stringify(note)} : 'Ärger über Maße' }))`;
    const cases = [
      ['Latin-1 only', entries('Schnitt'), false],
      ['a few beyond Latin-1', entries('Rechnung 50 € – bezahlt, „Zitat“ 🙂 und \ud800 allein'), true],
      ['the list short', `[{ id: 'e', pid: 'p', start: 0, end: 1, note: '日本語のメモ' }]`, true],
      // Six bytes an escape would cost more than two a character.
      ['mostly beyond Latin-1', `[{ id: 'e', pid: 'p', start: 0, end: 1, note: '€'.repeat(300) }]`, false],
      ['holes, missing values and members without one', `Object.assign([, null, undefined, { note: undefined }].concat(${entries('x')}), { extra: 1 })`, false],
    ];
    for (const [name, list, escaped] of cases) {
      page.run(`S.entries = ${list}; S.gone = undefined; S.fn = () => 1`);
      const plain = page.run('JSON.stringify(S)');
      const stored = page.run('storedForm(S)');
      assert.deepEqual(JSON.parse(stored), JSON.parse(plain), name);
      assert.equal(stored !== plain, escaped, name);
      if (!escaped) assert.equal(stored, plain, name);
      assert.ok(cost(stored) <= cost(plain), name);
    }
  });

  test('unreadable text is not overwritten when setting it aside fails', async () => {
    const storage = memoryStorage({ [KEY]: '{broken' });
    const page = core({ storage });
    await page.run('load()');
    storage.failWrites = true;
    page.run('save(true)');
    assert.equal(storage.items.get(KEY), '{broken');
    assert.deepEqual(page.storeProblems(), ['unreadable']);
  });

  test('nothing is written before the stored document has been read', () => {
    const page = core({ storage: memoryStorage({ [KEY]: '{"settings":{"person":"kept"}}' }) });
    page.run('save(true)');
    assert.equal(JSON.parse(page.storage.items.get(KEY)).settings.person, 'kept');
  });
});
