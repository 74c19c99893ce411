// What lies over the page for a moment: the toast, dialogs and confirmations.

const TOAST_MS = 2200;
const FOCUS_DELAY = 30;

let toastTimer = null;

// A warning about the user's data shows over the welcome splash too; one that `stays` is shown
// until the next message.
function toast(message, { warning = false, stays = false } = {}) {
  const el = $('#toast');
  el.textContent = message;
  el.toggleAttribute('data-warning', warning);
  el.classList.add('on');
  clearTimeout(toastTimer);
  if (!stays) toastTimer = setTimeout(() => el.classList.remove('on'), TOAST_MS);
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
