// The entries page with ten years of entries: every entry reachable in the one list, while only the
// days near the visible part exist; short periods drawn whole.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, openApp, close, storedDoc, t } from './harness.mjs';
import { tenYearDoc } from '../bench/ten-years.mjs';

const shared = useBrowser();
const AT = '2026-03-05T16:00:00';
const doc = tenYearDoc(t(AT));
doc.running = null;
doc.settings.view = 'eintraege';
// Newest first, equal starts in stored order: the order of the list.
const newestFirst = doc.entries.map((e, i) => [e, i]).sort(([a, i], [b, j]) => b.start - a.start || i - j).map(([e]) => e);
const MINUTE = 60000;
const roundedMinutes = doc.entries.reduce((n, e) => n + Math.ceil((e.end - e.start) / (15 * MINUTE)) * 15, 0);

async function allEntries() {
  const app = await openApp(shared, { at: AT, stored: doc });
  await app.page.click('#rSeg button:text-is("Alle")');
  return app;
}

const shownIds = (page) => page.$$eval('#main [data-edit]', (buttons) => buttons.map((b) => b.dataset.edit));
const sumsLine = (page) => page.locator('#main .ph small').textContent();
// Ids of the rows whose middle lies in the visible part of the main area.
const visibleIds = (page) =>
  page.evaluate(() => {
    const area = document.querySelector('#main').getBoundingClientRect();
    return [...document.querySelectorAll('#main .row')]
      .filter((row) => {
        const box = row.getBoundingClientRect();
        const middle = box.top + box.height / 2;
        return middle > area.top && middle < area.bottom;
      })
      .map((row) => row.dataset.id);
  });
// Scrolls the main area and waits for its scroll event, whose handlers run before the next frame
// (the page's clock is paused, so animation frames cannot be awaited).
const scrollMain = (page, to) =>
  page.evaluate((to) => {
    const main = document.querySelector('#main');
    const scrolled = new Promise((resolve) => main.addEventListener('scroll', resolve, { once: true }));
    if (to === 'end') main.scrollTop = main.scrollHeight;
    else if (to === 'page') main.scrollTop += main.clientHeight - 60;
    else main.scrollTop = to * main.scrollHeight;
    return scrolled;
  }, to);

describe('a list of ten years', () => {
  test('counts and sums every entry while only days near the visible part exist', async () => {
    const app = await allEntries();
    const { page } = app;
    const hours = Math.floor(roundedMinutes / 60) + ':' + String(roundedMinutes % 60).padStart(2, '0');
    assert.match(await sumsLine(page), new RegExp('^' + doc.entries.length + ' Einträge · ' + hours + ' h · '));
    const ids = await shownIds(page);
    assert.ok(ids.length > 0 && ids.length < 300, `${ids.length} rows exist`);
    assert.deepEqual(ids, newestFirst.slice(0, ids.length).map((e) => e.id), 'the newest entries, in order');
    assert.equal(await page.locator('#main .card > .day:first-child').evaluate((d) => getComputedStyle(d).marginTop), '0px');
    await close(app);
  });

  test('scrolling to the end shows the oldest entry; scrolling back shows the newest again', async () => {
    const app = await allEntries();
    const { page } = app;
    await scrollMain(page, 'end');
    const atEnd = await visibleIds(page);
    assert.equal(atEnd.at(-1), newestFirst.at(-1).id);
    const ids = await shownIds(page);
    assert.ok(ids.length < 300, `${ids.length} rows exist`);
    assert.deepEqual(ids, newestFirst.slice(-ids.length).map((e) => e.id), 'the oldest entries, in order');
    await scrollMain(page, 0);
    assert.equal((await visibleIds(page))[0], newestFirst[0].id);
    await close(app);
  });

  test('every day on the way is drawn in order while scrolling through the middle', async () => {
    const app = await allEntries();
    const { page } = app;
    await scrollMain(page, 0.5);
    const before = await visibleIds(page);
    assert.ok(before.length > 5);
    // Scrolled on by a little more than a screen at a time: the rows follow on without a gap.
    let last = newestFirst.findIndex((e) => e.id === before.at(-1));
    for (let step = 0; step < 5; step++) {
      await scrollMain(page, 'page');
      const seen = await visibleIds(page);
      const first = newestFirst.findIndex((e) => e.id === seen[0]);
      assert.ok(first >= 0 && first <= last + 1, `rows follow on (step ${step})`);
      assert.deepEqual(seen, newestFirst.slice(first, first + seen.length).map((e) => e.id));
      last = first + seen.length - 1;
    }
    await close(app);
  });

  test('deleting the oldest entry far down keeps the place and counts one fewer', async () => {
    const app = await allEntries();
    const { page } = app;
    await scrollMain(page, 'end');
    const oldest = newestFirst.at(-1);
    await page.click(`#main [data-del="${oldest.id}"]`);
    await page.click('.ov [data-ok]');
    await page.clock.runFor(300);
    assert.ok(!(await storedDoc(page)).entries.some((e) => e.id === oldest.id));
    assert.match(await sumsLine(page), new RegExp('^' + (doc.entries.length - 1) + ' Einträge'));
    assert.equal((await visibleIds(page)).at(-1), newestFirst.at(-2).id);
    await close(app);
  });

  test('editing an entry in the middle re-renders it in place', async () => {
    const app = await allEntries();
    const { page } = app;
    await scrollMain(page, 0.4);
    const before = await visibleIds(page);
    const target = before[3];
    const top = await page.locator(`#main .row[data-id="${target}"]`).evaluate((row) => row.getBoundingClientRect().top);
    await page.click(`#main [data-edit="${target}"]`);
    await page.fill('.ov #eN', 'Nachgetragen weit unten');
    await page.click('.ov #eS');
    assert.deepEqual(await visibleIds(page), before);
    const row = page.locator(`#main .row[data-id="${target}"]`);
    assert.equal(await row.locator('.nt').textContent(), 'Nachgetragen weit unten');
    assert.ok(Math.abs((await row.evaluate((r) => r.getBoundingClientRect().top)) - top) < 1, 'the row stays where it was');
    await close(app);
  });

  test('continuing an entry far down starts its run', async () => {
    const app = await allEntries();
    const { page } = app;
    await scrollMain(page, 0.9);
    const target = (await visibleIds(page))[2];
    await page.click(`#main [data-again="${target}"]`);
    await page.clock.runFor(300);
    const e = doc.entries.find((x) => x.id === target);
    assert.deepEqual((await storedDoc(page)).running?.pid, e.pid);
    assert.equal(await page.locator('#nav button.on').getAttribute('data-p'), 'timer');
    await close(app);
  });
});

describe('short periods', () => {
  for (const [label, from] of [['Woche', t('2026-03-02T00:00:00')], ['Monat', t('2026-03-01T00:00:00')]]) {
    test(`"${label}" has every row at once`, async () => {
      const app = await openApp(shared, { at: AT, stored: doc });
      const { page } = app;
      await page.click(`#rSeg button:text-is("${label}")`);
      const expected = newestFirst.filter((e) => e.start >= from).map((e) => e.id);
      assert.ok(expected.length > 10);
      assert.deepEqual(await shownIds(page), expected);
      assert.equal(await page.locator('#main .card').getAttribute('style'), null);
      await close(app);
    });
  }

  test('a project filter that leaves a few hundred rows of ten years draws them all', async () => {
    const app = await allEntries();
    const { page } = app;
    // The filter offers the projects still in use; the least used one has a few hundred entries.
    const counts = new Map();
    for (const e of doc.entries) counts.set(e.pid, (counts.get(e.pid) || 0) + 1);
    const offered = doc.projects.filter((p) => !p.archived).map((p) => [p.id, counts.get(p.id)]);
    const [pid, count] = offered.sort((a, b) => a[1] - b[1])[0];
    assert.ok(count <= 500, `${count} entries`);
    await page.selectOption('#pf', pid);
    assert.deepEqual(await shownIds(page), newestFirst.filter((e) => e.pid === pid).map((e) => e.id));
    await close(app);
  });
});
