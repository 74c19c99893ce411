// The welcome splash: shown until the user has seen it once, then never again.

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
