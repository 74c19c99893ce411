// The frame: navigation, the render-and-bind cycle, the live texts of the top bar and the timer page,
// shortcuts, and the timers that keep the live texts current.

let view = 'timer';
// What the pages show besides the stored document: the entries page's range and project filter, and
// the report's month as [year, month index] (null until the report first shows).
const ui = { range: 'woche', pf: '', ym: null };

function $(selector, root = document) {
  return root.querySelector(selector);
}

function go(key) {
  // Scrolled to the top while the shown page is still laid out, so that the new page needs no layout
  // before its frame, and a long list is drawn from its top.
  $('#main').scrollTop = 0;
  view = key;
  S.settings.view = key;
  save();
  for (const button of document.querySelectorAll('#nav button')) button.classList.toggle('on', button.dataset.p === key);
  render();
}

function render() {
  $('#main').innerHTML = '<div class="page">' + PAGES[view].html() + '</div>';
  bindPage();
  applyMagic();
  tick();
}

function bindPage() {
  for (const el of document.querySelectorAll('#main [data-go]')) el.onclick = () => go(el.dataset.go);
  PAGES[view].bind();
}

function tick() {
  const r = runningTimer();
  const elapsed = r ? Date.now() - r.start : 0;
  const p = r && proj(r.pid);
  const clock = $('#clock');
  if (clock && r) clock.textContent = hms(elapsed);
  const money = $('#tMoney');
  if (money) {
    money.textContent = p && hasRate(p) ? eurCents(netCents([runningItem(r)])) + ' netto bisher' : '';
  }
  if (r) $('#barLive span').textContent = (p ? str(p.name) : '') + ' · ' + hms(elapsed);
}

// The live pill in the top bar and the window title while a timer runs.
function updBar() {
  const r = runningTimer();
  $('#barLive').hidden = !r;
  document.title = r ? '● ' + hms(Date.now() - r.start) + ' – Kelbo Time Tracker' : 'Kelbo Time Tracker';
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
