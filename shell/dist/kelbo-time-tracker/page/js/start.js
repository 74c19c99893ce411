// Start-up: timers and skeleton wiring at once, the first page once the stored document is loaded.

onSaveFailure = (unreadableKept) =>
  unreadableKept
    ? toast('Gespeicherte Daten unlesbar und zu groß für eine Kopie – sie bleiben unverändert, Änderungen werden nicht gespeichert.', {
        warning: true,
        stays: true,
      })
    : toast('Speichern fehlgeschlagen – bitte eine Sicherung erstellen.', { warning: true });
addEventListener('pagehide', () => save(true));
setInterval(everySecond, 1000);
setInterval(everyMinute, 60000);
$('#barLive').onclick = () => go('timer');
bindLogoFlip();
watchLongLists();
for (const button of document.querySelectorAll('#nav button')) button.onclick = () => go(button.dataset.p);
document.addEventListener('keydown', onShortcut);
document.addEventListener('visibilitychange', () => document.documentElement.classList.toggle('away', document.hidden));

load().then(() => {
  view = PAGE_KEYS.includes(S.settings.view) ? S.settings.view : 'timer';
  go(view);
  updBar();
  showWelcome();
});
