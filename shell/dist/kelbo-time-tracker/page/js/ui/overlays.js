// What lies over the page for a moment: the toast, dialogs and confirmations.

const TOAST_MS = 2200;
const FOCUS_DELAY = 30;

let toastTimer = null;
let toastKind = null;
// A warning about the user's data that stays on screen until it is taken back; null when none is up.
let standingWarning = null;

function showToast(message, warning) {
  const el = $('#toast');
  el.textContent = message;
  el.toggleAttribute('data-warning', warning);
  el.classList.add('on');
}

// A message for a moment. `kind` 'done' reports a change just made: while a standing warning is up,
// the change may not have been stored, so the message is not shown at all. A 'note' (claims nothing)
// or a 'warning' shows for its moment, then the standing warning is back. Warnings show over the
// welcome splash too.
function toast(message, { kind = 'done' } = {}) {
  if (standingWarning !== null && kind === 'done') return;
  showToast(message, kind === 'warning');
  toastKind = kind;
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => {
    toastTimer = null;
    if (standingWarning === null) $('#toast').classList.remove('on');
    else showToast(standingWarning, true);
  }, TOAST_MS);
}

// Shows `message` as the standing warning, or takes it back when `message` is null. A message shown
// for its moment keeps that moment, unless it reports a change that the warning says was not stored
// (a delayed write fails after its caller's message).
function standWarning(message) {
  if (message === standingWarning) return;
  standingWarning = message;
  if (toastTimer !== null && !(message !== null && toastKind === 'done')) return;
  clearTimeout(toastTimer);
  toastTimer = null;
  if (message === null) $('#toast').classList.remove('on');
  else showToast(message, true);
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
