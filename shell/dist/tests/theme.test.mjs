// The page's look where it can break unnoticed: the narrow breakpoint, hidden elements, layers,
// reduced motion, the sparks on the main button, the logo flip, and the images and fonts it carries.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { useBrowser, openApp, close, stateDoc, project, run } from './harness.mjs';

const shared = useBrowser();
const website = project('p1', 'Kunde', 'Website', { rate: 80 });
const withRun = (settings = {}) => stateDoc({ projects: [website], running: run('p1', '2026-03-05T09:00:00'), settings });

const box = (page, selector) => page.locator(selector).first().boundingBox();

describe('narrow layout', () => {
  const widths = [
    { width: 820, narrow: true },
    { width: 821, narrow: false },
  ];
  for (const { width, narrow } of widths) {
    test(`${width} px wide is ${narrow ? 'narrow' : 'wide'}`, async () => {
      const app = await openApp(shared, { stored: withRun(), contextOptions: { viewport: { width, height: 900 } } });
      const { page } = app;
      const nav = await box(page, '#nav');
      const main = await box(page, '#main');
      assert.equal(nav.y >= main.y + main.height - 1, narrow, 'navigation below the page area');
      const button = await box(page, '#nav button');
      const icon = await box(page, '#nav button svg');
      assert.equal(icon.y + icon.height < button.y + button.height / 2, narrow, 'icon above its label');
      for (const selector of ['#nav .lab', '#nav .foot', '.brand b', '.brand .sep']) {
        assert.equal(await page.locator(selector).isVisible(), !narrow, selector);
      }
      assert.equal(await page.locator('#qvl').isVisible(), true);
      const kpiRows = await page.$$eval('.kpis .kpi', (cards) => new Set(cards.map((c) => c.offsetTop)).size);
      assert.equal(kpiRows, narrow ? 2 : 1, 'rows of the four KPI cards');
      await close(app);
    });
  }

  test('a KPI value too long for its card is cut on one line', async () => {
    const app = await openApp(shared, { contextOptions: { viewport: { width: 820, height: 900 } } });
    const fit = await app.page.$eval('.kpis .kpi .v', (v) => {
      v.textContent = '1.234.567.890,12 € netto und noch viel mehr Text';
      const card = v.parentElement.getBoundingClientRect();
      const value = v.getBoundingClientRect();
      return { inside: value.right <= card.right, oneLine: value.height < 2 * parseFloat(getComputedStyle(v).fontSize) };
    });
    assert.deepEqual(fit, { inside: true, oneLine: true });
    await close(app);
  });
});

describe('hidden elements stay hidden', () => {
  const cases = [
    { name: 'no run, welcomed', stored: stateDoc(), pill: false, splash: false },
    { name: 'a run, first start', stored: withRun({ welcomed: false }), pill: true, splash: true },
  ];
  for (const { name, stored, pill, splash } of cases) {
    test(name, async () => {
      const app = await openApp(shared, { stored });
      assert.equal(await app.page.locator('#barLive').isVisible(), pill, 'live pill');
      assert.equal(await app.page.locator('#splash').isVisible(), splash, 'splash');
      await close(app);
    });
  }

  test('the splash is gone once it has closed', async () => {
    const app = await openApp(shared, { stored: stateDoc({ settings: { welcomed: false } }) });
    await app.page.clock.runFor(3400);
    assert.equal(await app.page.locator('#splash').isVisible(), false);
    await close(app);
  });
});

describe('layers', () => {
  // The toast ignores the pointer by design; hit-testing it here only shows what lies on top.
  const topAt = (page, selector) =>
    page.evaluate((sel) => {
      document.querySelector('#toast').style.pointerEvents = 'auto';
      const r = document.querySelector(sel).getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return ['#splash', '#toast', '.dlg'].find((s) => hit.closest(s)) || hit.tagName;
    }, selector);

  test('the splash covers a dialog and a toast; the toast shows above the dialog', async () => {
    const app = await openApp(shared, { stored: stateDoc({ settings: { welcomed: false } }) });
    const { page } = app;
    // Behind the splash, Space on the timer page without a project shows a toast and the project dialog.
    await page.keyboard.press('Space');
    await page.locator('.ov .dlg').waitFor();
    assert.equal(await topAt(page, '#toast'), '#splash');
    assert.equal(await topAt(page, '.dlg'), '#splash');
    await page.locator('#splash').click();
    await page.clock.runFor(600);
    assert.equal(await topAt(page, '#toast'), '#toast');
    assert.equal(await topAt(page, '.dlg .hd'), '.dlg');
    await close(app);
  });
});

describe('reduced motion', () => {
  // On screen at once: a run (pulsing dot), the splash (progress bar), a confirmation (fade and
  // rise), the turning logo, and the toast and main button with their transitions.
  async function motionOnScreen(reducedMotion) {
    const app = await openApp(shared, { stored: withRun({ welcomed: false }), contextOptions: { reducedMotion } });
    const { page } = app;
    await page.locator('#tCancel').dispatchEvent('click');
    await page.locator('.ov .dlg').waitFor();
    await page.locator('#qvl').dispatchEvent('mouseenter');
    const motion = await page.evaluate(() => {
      const style = (sel, part = null) => getComputedStyle(document.querySelector(sel), part);
      return {
        animations: [style('.bar .live i', '::before'), ...['.splash .pg i', '.ov', '.dlg', '#qvl .flip'].map((sel) => style(sel))].map((s) => s.animationName),
        transitions: ['#toast', '#splash', '.mbtn'].map((sel) => style(sel).transitionDuration),
        bar: document.querySelector('.splash .pg i').getBoundingClientRect().width,
      };
    });
    await close(app);
    return motion;
  }

  test('without the preference everything moves', async () => {
    const { animations, transitions } = await motionOnScreen('no-preference');
    assert.deepEqual(animations, ['pulse', 'pg', 'fade', 'up', 'qvspin']);
    assert.deepEqual(transitions, ['0.3s', '0.5s', '0.12s']);
  });

  test('with it nothing moves and the splash bar stays empty', async () => {
    assert.deepEqual(await motionOnScreen('reduce'), {
      animations: ['none', 'none', 'none', 'none', 'none'],
      transitions: ['0s', '0s', '0s'],
      bar: 0,
    });
  });
});

describe('sparks on the main button', () => {
  const startCanvas = '#tBtn:not(.stop) > canvas.magic';

  // Lit pixels of the Start button's canvas down to `rows` CSS pixels from its top.
  const litPixels = (page, rows = Infinity) =>
    page.$eval(startCanvas, (canvas, rowLimit) => {
      const scale = canvas.height / canvas.clientHeight;
      const height = Math.min(canvas.height, Math.floor(rowLimit * scale));
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, height).data;
      let lit = 0;
      for (let i = 3; i < data.length; i += 4) if (data[i]) lit++;
      return lit;
    }, rows);

  test('Start has one canvas, Stopp none', async () => {
    const app = await openApp(shared, { stored: stateDoc({ projects: [website] }) });
    const { page } = app;
    assert.equal(await page.locator(startCanvas).count(), 1);
    await page.locator('#tProj').selectOption('p1');
    await page.locator('#tBtn').click();
    assert.equal(await page.locator('#tBtn.stop').count(), 1);
    assert.equal(await page.locator('canvas.magic').count(), 0);
    await close(app);
  });

  test('a main button that outlives renders keeps a single canvas', async () => {
    const app = await openApp(shared, { stored: stateDoc() });
    const { page } = app;
    await page.evaluate(() => document.body.insertAdjacentHTML('beforeend', '<button id="kept" class="mbtn">Start</button>'));
    for (const key of ['eintraege', 'timer', 'timer']) await page.locator(`#nav [data-p="${key}"]`).click();
    assert.equal(await page.locator('#kept > canvas.magic').count(), 1);
    await close(app);
  });

  // A refused start (no project yet) leaves the button in place, so its burst shows. In six frames
  // only burst sparks reach the upper half: ambient ones rise from the bottom edge far slower.
  const motions = [
    { reducedMotion: 'no-preference', ambient: true, burst: true },
    { reducedMotion: 'reduce', ambient: false, burst: false },
  ];
  for (const { reducedMotion, ambient, burst } of motions) {
    test(`sparks with motion ${reducedMotion}`, async () => {
      const app = await openApp(shared, { stored: stateDoc(), contextOptions: { reducedMotion } });
      const { page } = app;
      const upperHalf = 36 + (await box(page, '#tBtn')).height / 2 - 4;
      await page.clock.runFor(100);
      assert.equal(await litPixels(page, upperHalf), 0, 'no sparks above the centre before a click');
      await page.locator('#tBtn').click();
      await page.clock.runFor(100);
      assert.equal((await litPixels(page, upperHalf)) > 0, burst, 'burst');
      await page.clock.runFor(2000);
      assert.equal((await litPixels(page)) > 0, ambient, 'ambient sparks');
      await close(app);
    });
  }

  // Each frame wipes only where the last one drew: a spark that moved or died leaves no trace.
  test('once the last spark has died, the canvas is clear again', async () => {
    const app = await openApp(shared, { stored: stateDoc() });
    const { page } = app;
    await page.locator('#tBtn').click();
    await page.clock.runFor(300);
    assert.ok((await litPixels(page)) > 0, 'burst and ambient sparks');
    // From here no ambient spark is added; the longest-lived ones fade within 167 frames.
    await page.evaluate(() => {
      Math.random = () => 0.99;
    });
    await page.clock.runFor(4000);
    assert.equal(await litPixels(page), 0);
    await close(app);
  });
});

describe('logo flip', () => {
  // Jumps to the end of the running turn and reports which face shows.
  const settle = (page) =>
    page.$eval('#qvl', (wrap) => {
      for (const a of wrap.getAnimations({ subtree: true })) a.finish();
      const opacity = (sel) => getComputedStyle(wrap.querySelector(sel)).opacity;
      const shows = opacity('.word') === '1' && opacity('.mark') === '0' ? 'word' : opacity('.mark') === '1' && opacity('.word') === '0' ? 'mark' : 'both';
      return { classes: [...wrap.classList].filter((c) => c !== 'qvl').join(' '), shows };
    });

  const runs = [
    { reducedMotion: 'no-preference', spun: 'mark' },
    { reducedMotion: 'reduce', spun: 'word' },
  ];
  for (const { reducedMotion, spun } of runs) {
    test(`enter and leave with motion ${reducedMotion}`, async () => {
      const app = await openApp(shared, { stored: stateDoc(), contextOptions: { reducedMotion } });
      const { page } = app;
      assert.deepEqual(await settle(page), { classes: '', shows: 'word' });
      await page.locator('#qvl').hover();
      assert.deepEqual(await settle(page), { classes: 'qv-spin', shows: spun });
      await page.mouse.move(700, 500);
      assert.deepEqual(await settle(page), { classes: 'qv-unspin', shows: 'word' });
      await page.locator('#qvl').hover();
      assert.deepEqual(await settle(page), { classes: 'qv-spin', shows: spun });
      await close(app);
    });
  }

  test('leaving without a spin changes nothing', async () => {
    const app = await openApp(shared);
    await app.page.locator('#qvl').dispatchEvent('mouseleave');
    assert.equal(await app.page.locator('#qvl').getAttribute('class'), 'qvl');
    await close(app);
  });
});

describe('images and fonts', () => {
  test('the display font and the brand images come with the page', async () => {
    const app = await openApp(shared, { wait: false });
    const { page } = app;
    const requested = [];
    page.on('request', (r) => requested.push(r.url()));
    await page.reload();
    await page.waitForSelector('#main .page');
    const weights = await page.evaluate(async () => {
      await Promise.all(['400 12px Benzin', '800 12px Benzin'].map((f) => document.fonts.load(f)));
      return [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Benzin' && f.status === 'loaded').map((f) => f.weight).sort();
    });
    assert.deepEqual(weights, ['400', '800']);
    const widths = await page.evaluate(() => {
      const ctx = document.createElement('canvas').getContext('2d');
      return ['400 20px Benzin', '800 20px Benzin', '800 20px Arial'].map((font) => {
        ctx.font = font;
        return ctx.measureText('Kelbo Time Tracker 12:34').width;
      });
    });
    assert.equal(new Set(widths).size, 3, 'two faces of their own, neither the fallback');
    const images = await page.$$eval('#qvl img, #splash img', (imgs) => imgs.map((i) => [i.className, i.naturalWidth, i.naturalHeight]));
    assert.deepEqual(images, [['face word', 400, 81], ['face mark', 291, 64], ['', 400, 81]]);
    const word = await box(page, '#qvl .word');
    assert.ok(word.width / word.height > 3.5, 'the word mark is wide enough to be recognised as one');
    assert.deepEqual(requested.filter((url) => /benzin|logo-/.test(url)), []);
    await close(app);
  });
});

describe('asset files', () => {
  const DIST = path.resolve(import.meta.dirname, '..');
  const HOST = path.resolve(DIST, '../host');
  const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
  const isPng = (bytes) => bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));

  const pngs = [
    ['assets/logo-word-white.png', 400, 81],
    ['assets/logo-mark-white.png', 291, 64],
    ['assets/logo-word-dark.png', 400, 81],
    ['assets/logo-mark-dark.png', 291, 64],
    ['assets/appicons/kelbo-time-tracker-180.png', 180, 180],
    ['assets/appicons/kelbo-time-tracker-512.png', 512, 512],
  ];
  test('PNG images with alpha at their sizes', () => {
    for (const [file, width, height] of [...pngs, ['../host/icons/icon.png', 512, 512]]) {
      const bytes = fs.readFileSync(path.join(DIST, file));
      assert.ok(isPng(bytes), file);
      assert.deepEqual(pngSize(bytes), [width, height], file);
      assert.equal(bytes[25], 6, file + ' is RGBA');
    }
  });

  test('icon.ico holds six PNG images of 16 to 256 px', () => {
    const ico = fs.readFileSync(path.join(HOST, 'icons/icon.ico'));
    const count = ico.readUInt16LE(4);
    const entries = Array.from({ length: count }, (_, i) => {
      const at = 6 + 16 * i;
      const image = ico.subarray(ico.readUInt32LE(at + 12));
      return { side: ico[at] || 256, png: isPng(image), size: isPng(image) ? pngSize(image)[0] : 0 };
    });
    assert.deepEqual(entries.map((e) => e.side), [16, 24, 32, 48, 64, 256]);
    for (const e of entries) assert.deepEqual({ png: e.png, size: e.size }, { png: true, size: e.side });
  });

  test('the fonts are WOFF files', () => {
    for (const weight of [400, 800]) {
      const bytes = fs.readFileSync(path.join(DIST, `assets/benzin-${weight}.woff`));
      assert.equal(bytes.toString('latin1', 0, 4), 'wOFF');
    }
  });
});
