// Page benchmark: loads the ten-year document into the built page (in Chromium) and prints the
// median times from a user's action to its frame painted: page switches, the entries page's periods
// and a jump down its long list, one second-timer tick while a timer runs, a key typed into the
// timer's note and the saves of the whole document it leads to, and making the CSV file and the
// timesheet of the busiest month.
// Figures only; nothing here passes or fails on time.
// Run after a build: node shell/dist/bench/page-bench.mjs [another built index.html]
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser } from '../tests/harness.mjs';
import { tenYearDoc } from './ten-years.mjs';

const PAGE = pathToFileURL(path.resolve(process.argv[2] || path.join(import.meta.dirname, '../../../build/dist/kelbo-time-tracker/index.html'))).href;
const KEY = 'kelbo-time-tracker';
const SAMPLES = 31;
// Typed over the running timer's note: characters beyond Latin-1 in the document.
const WIDE_NOTE = 'Rechnung 50 € – bezahlt';
// The page's "now" at the start of the run: a Thursday afternoon, so the figures do not depend on
// the day the benchmark runs. Its clock then runs on in real time.
const NOW = new Date('2026-03-05T16:00:00+01:00').getTime();

const doc = tenYearDoc(NOW);
const text = JSON.stringify(doc);

// The month with the most entries, as months before NOW's month (the report opens on that one).
function busiestMonth() {
  const monthIndex = (t) => {
    const d = new Date(t);
    return d.getFullYear() * 12 + d.getMonth();
  };
  const counts = new Map();
  for (const e of doc.entries) counts.set(monthIndex(e.start), (counts.get(monthIndex(e.start)) || 0) + 1);
  const [index, count] = [...counts].sort((a, b) => b[1] - a[1] || b[0] - a[0])[0];
  return { back: monthIndex(NOW) - index, count, label: new Date(Math.floor(index / 12), index % 12, 1).toLocaleString('de-DE', { month: 'long', year: 'numeric' }) };
}
const busiest = busiestMonth();

const browser = await launchBrowser();
try {
  const context = await browser.newContext({ locale: 'de-DE', timezoneId: 'Europe/Berlin', viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  // Before the page's script runs: store the document, move the page's Date to NOW, keep the
  // interval callbacks, so that the second timer's callback can be called directly, and note when
  // the timer of save() (250 ms) fires, for the time from there to the frame painted.
  await page.addInitScript(
    ([key, value, now]) => {
      localStorage.setItem(key, value);
      const RealDate = Date;
      const offset = now - RealDate.now();
      window.Date = class extends RealDate {
        constructor(...args) {
          super(...(args.length ? args : [RealDate.now() + offset]));
        }
        static now() {
          return RealDate.now() + offset;
        }
      };
      // The timesheet is built as usual; the printing that follows it is left out.
      window.print = () => {};
      const setInterval = window.setInterval;
      window.benchIntervals = {};
      window.setInterval = (fn, ms, ...args) => {
        window.benchIntervals[ms] = fn;
        return setInterval(fn, ms, ...args);
      };
      const setTimeout = window.setTimeout;
      window.setTimeout = (fn, ms, ...args) =>
        ms !== 250
          ? setTimeout(fn, ms, ...args)
          : setTimeout(() => {
              window.benchSaveFired = performance.now();
              fn(...args);
            }, ms);
    },
    [KEY, text, NOW],
  );
  await page.goto(PAGE);
  await page.waitForSelector('#main .page #clock.run');

  const figures = await page.evaluate(async ([samples, monthsBack, wideNote]) => {
    // One sample: the action starts a frame (from an animation-frame callback) and ends when that
    // frame's work is done: the script, then style, layout and paint, after which a message posted
    // from the action's frame is delivered.
    const painted = (t0, resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now() - t0);
      channel.port2.postMessage(0);
    };
    const once = (action) =>
      new Promise((resolve) =>
        requestAnimationFrame(() => {
          const t0 = performance.now();
          action();
          painted(t0, resolve);
        }),
      );
    // A sample of the write save() leaves to its timer: from the timer firing after the action to the
    // next frame painted.
    const delayed = (action) =>
      new Promise((resolve) => {
        window.benchSaveFired = null;
        action();
        const wait = () => requestAnimationFrame(() => (window.benchSaveFired === null ? wait() : painted(window.benchSaveFired, resolve)));
        wait();
      });
    // A sample after half a second at rest: a user saves now and then, and in Chromium writes of the
    // whole document that follow each other closely take about twice as long.
    const rested = (action) => new Promise((resolve) => setTimeout(resolve, 500)).then(() => once(action));
    const measure = async (action, n = samples, sample = once) => {
      const times = [];
      for (let i = 0; i < n + 3; i++) times.push(await sample(action));
      times.splice(0, 3); // warm-up
      times.sort((a, b) => a - b);
      return times[n >> 1];
    };
    const show = (key) => document.querySelector(`#nav button[data-p="${key}"]`).click();
    const shown = () => document.querySelectorAll('#main .row, #main .pc').length;
    show('projekte');
    const projects = { shown: shown(), switch: await measure(() => show('projekte')) };
    // Choosing a period renders the entries page alone.
    show('eintraege');
    const entries = {};
    for (const range of ['woche', 'monat', 'alle']) {
      const choose = () => document.querySelector(`#rSeg button[data-r="${range}"]`).click();
      choose();
      entries[range] = { shown: shown(), render: await measure(choose) };
    }
    // Scrolling far down the long list: a jump to its middle, the new days drawn and painted.
    const main = document.querySelector('#main');
    entries.scroll = await measure(() => {
      main.scrollTop = main.scrollTop > main.scrollHeight / 2 ? main.scrollHeight / 4 : (main.scrollHeight * 3) / 4;
      main.dispatchEvent(new Event('scroll'));
    });
    main.scrollTop = 0;
    show('timer');
    const timer = { shown: shown(), switch: await measure(() => show('timer')), render: await measure(window.benchIntervals[60000]) };
    const tick = await measure(window.benchIntervals[1000]);
    // A key typed into the running timer's note keeps the note and has save() write the whole
    // document 250 ms on; a page hide writes it at once (save(true)). First with the document as
    // generated, all Latin-1, then with characters beyond Latin-1 in the note.
    const note = document.querySelector('#tNote');
    note.focus();
    const type = (text) => document.execCommand('insertText', false, text);
    const key = () => type('x');
    const saving = [];
    for (const text of ['', wideNote]) {
      if (text) {
        note.select();
        type(text);
      }
      saving.push({
        key: await measure(key),
        delayed: await measure(key, samples, delayed),
        save: await measure(
          () => {
            key();
            dispatchEvent(new Event('pagehide'));
          },
          samples,
          rested,
        ),
      });
    }
    note.blur();
    // The report keeps its month over page switches: stepped back once to the busiest month.
    show('auswertung');
    for (let i = 0; i < monthsBack; i++) document.querySelector('#mPrev').click();
    const report = { month: document.querySelector('.mnav b').textContent, rows: document.querySelectorAll('#main tbody tr').length };
    report.switch = await measure(() => show('auswertung'));
    // A click on "CSV" builds the text and hands it to the download; on "Stundenzettel" it builds the sheet.
    report.csv = await measure(() => document.querySelector('#csv').click(), 5);
    report.sheet = await measure(() => document.querySelector('#sheetAll').click());
    report.sheetRows = document.querySelectorAll('#sheet tr').length;
    return { timer, projects, entries, tick, saving, report };
  }, [SAMPLES, busiest.back, WIDE_NOTE]);

  const ms = (v) => v.toFixed(3).padStart(8) + ' ms';
  console.log(`Ten-year document: ${doc.entries.length} entries, ${doc.projects.length} projects ` +
    `(${doc.projects.filter((p) => p.archived).length} archived), ${(text.length / 1e6).toFixed(1)} MB stored; a timer runs.`);
  console.log(`Each figure from the action to its frame painted (script, style, layout, paint), median of ${SAMPLES} samples (5 for the CSV file):`);
  console.log(`  timer page, minute refresh                   ${ms(figures.timer.render)}  (${figures.timer.shown} rows today)`);
  console.log(`  timer page, page switch                      ${ms(figures.timer.switch)}`);
  console.log(`  projects page, page switch                   ${ms(figures.projects.switch)}  (${figures.projects.shown} cards)`);
  for (const range of ['woche', 'monat', 'alle']) {
    const figure = figures.entries[range];
    console.log(`  entries page, click on "${range}"`.padEnd(47) + `${ms(figure.render)}  (${figure.shown} rows drawn)`);
  }
  console.log(`  entries page "alle", jump far down the list  ${ms(figures.entries.scroll)}`);
  console.log(`  second tick while a timer runs               ${ms(figures.tick)}`);
  for (const [i, figure] of figures.saving.entries()) {
    console.log(i ? `  with "${WIDE_NOTE}" in the note:` : '  saving, the document as generated (all Latin-1):');
    console.log(`    keystroke in the timer's note              ${ms(figure.key)}`);
    console.log(`    its write 250 ms on, timer to frame        ${ms(figure.delayed)}`);
    console.log(`    save of the whole document (key, at once)  ${ms(figure.save)}`);
  }
  const { report } = figures;
  console.log(`Busiest month, ${report.month}: ${busiest.count} entries on ${report.rows} projects`);
  console.log(`  report page, page switch                     ${ms(report.switch)}`);
  console.log(`  CSV file, click to download handed over      ${ms(report.csv)}`);
  console.log(`  timesheet of all projects, built             ${ms(report.sheet)}  (${report.sheetRows} table rows)`);
  if (errors.length) {
    console.error('page errors:', errors.map(String));
    process.exitCode = 1;
  }
} finally {
  await browser.close();
}
