// The frame: router, render-and-bind cycle, top bar, live texts, dialogs, toast, shortcuts, splash.

// Navigation order; the position is also the shortcut digit.
const PAGES = {
  timer: pTimer,
  eintraege: pEntries,
  projekte: pProjects,
  auswertung: pReport,
  einstellungen: pSettings,
};
const PAGE_KEYS = Object.keys(PAGES);
const TOAST_MS = 2200;
const FOCUS_DELAY = 30;

let view = 'timer';
const ui = { range: 'woche', pf: '', ym: null };

// Page files register the wiring of their controls here; bindPage runs all of it after every render.
const binders = [];

function $(selector, root = document) {
  return root.querySelector(selector);
}

function go(key) {
  view = key;
  S.settings.view = key;
  save();
  for (const button of document.querySelectorAll('#nav button')) button.classList.toggle('on', button.dataset.p === key);
  render();
  $('#main').scrollTop = 0;
}

function render() {
  $('#main').innerHTML = '<div class="page">' + PAGES[view]() + '</div>';
  bindPage();
  applyMagic();
  tick();
}

function bindPage() {
  for (const el of document.querySelectorAll('#main [data-go]')) el.onclick = () => go(el.dataset.go);
  for (const bind of binders) bind();
}

function tick() {
  const r = runningTimer();
  const elapsed = r ? Date.now() - r.start : 0;
  const p = r && proj(r.pid);
  const clock = $('#clock');
  if (clock && r) clock.textContent = hms(elapsed);
  const money = $('#tMoney');
  if (money) {
    const rate = p ? num(p.rate) : 0;
    money.textContent = rate ? eur((elapsed / HOUR) * rate) + ' netto bisher' : '';
  }
  if (r) $('#barLive span').textContent = (p ? str(p.name) : '') + ' · ' + hms(elapsed);
}

function updBar() {
  const r = runningTimer();
  $('#barLive').hidden = !r;
  document.title = r ? '● ' + hms(Date.now() - r.start) + ' – Kelbo Time Tracker' : 'Kelbo Time Tracker';
}

let toastTimer = null;

function toast(message) {
  const el = $('#toast');
  el.textContent = message;
  el.classList.add('on');
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => el.classList.remove('on'), TOAST_MS);
}

function dialog(html, onMount) {
  const ov = document.createElement('div');
  ov.className = 'ov';
  ov.innerHTML = '<div class="dlg">' + html + '</div>';
  document.body.appendChild(ov);
  let open = true;
  const onKey = (e) => {
    if (e.key === 'Escape') close();
  };
  function close() {
    if (!open) return;
    open = false;
    ov.remove();
    document.removeEventListener('keydown', onKey);
  }
  document.addEventListener('keydown', onKey);
  ov.addEventListener('mousedown', (e) => {
    if (e.target === ov) close();
  });
  onMount(ov, close);
  const first = [...ov.querySelectorAll('input, select')].find((el) => el.tagName === 'SELECT' || el.type !== 'hidden');
  if (first) setTimeout(() => first.focus(), FOCUS_DELAY);
}

function confirmBox(title, text, okLabel, action) {
  const html =
    '<div class="hd">' + esc(title) + '</div>' +
    '<div class="bd"><div class="muted">' + esc(text) + '</div></div>' +
    '<div class="ft"><button class="btn" data-x>Abbrechen</button><button class="btn w" data-ok>' + esc(okLabel) + '</button></div>';
  dialog(html, (ov, close) => {
    $('[data-x]', ov).onclick = close;
    const ok = $('[data-ok]', ov);
    ok.onclick = () => {
      close();
      action();
    };
    setTimeout(() => ok.focus(), FOCUS_DELAY);
  });
}

// Callers pass only numbers, amounts and fixed words, so nothing here is escaped.
function kpi(label, value, sub, id) {
  return (
    '<div class="card kpi"' + (id ? ' id="' + id + '"' : '') + '>' +
    '<div class="l">' + label + '</div><div class="v">' + value + '</div><div class="s">' + sub + '</div></div>'
  );
}

// A labelled field of the interface kit: caption first, then its control (markup).
function field(caption, control) {
  return '<label class="f"><span>' + caption + '</span>' + control + '</label>';
}

function onShortcut(e) {
  if ($('.ov')) return;
  if ((e.ctrlKey || e.metaKey) && /^[1-5]$/.test(e.key)) {
    e.preventDefault();
    go(PAGE_KEYS[e.key - 1]);
    return;
  }
  if (e.code !== 'Space' || view !== 'timer') return;
  const focused = document.activeElement;
  if (focused && ['INPUT', 'SELECT', 'TEXTAREA', 'BUTTON'].includes(focused.tagName)) return;
  e.preventDefault();
  if (runningTimer()) stopTimer();
  else startTimer();
}

function showWelcome() {
  if (S.settings.welcomed === true) return;
  const splash = $('#splash');
  splash.hidden = false;
  let closing = false;
  const close = () => {
    if (closing) return;
    closing = true;
    splash.classList.add('out');
    setTimeout(() => {
      splash.hidden = true;
    }, 500);
    S.settings.welcomed = true;
    save();
  };
  splash.onclick = close;
  setTimeout(close, 2900);
}

// The second timer refreshes the live texts; the minute timer brings the timer page's totals up to date
// unless the user is busy in a dialog or the note field.
function everySecond() {
  if (!runningTimer()) return;
  tick();
  updBar();
}

function everyMinute() {
  if (view !== 'timer' || !runningTimer() || $('.ov')) return;
  if (document.activeElement && document.activeElement.id === 'tNote') return;
  render();
}
