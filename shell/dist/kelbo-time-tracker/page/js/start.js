// Start-up: timers and skeleton wiring at once, the first page once the stored document is loaded.

const STORE_WARNINGS = {
  write: 'Speichern fehlgeschlagen – bitte eine Sicherung erstellen.',
  unreadable: 'Gespeicherte Daten unlesbar und zu groß für eine Kopie – sie bleiben unverändert, Änderungen werden nicht gespeichert.',
};

onStoreProblem = (problem) => standWarning(problem === null ? null : STORE_WARNINGS[problem]);
addEventListener('pagehide', () => save(true));
// The program's window is closing: it waits for what is stored now to reach the disk.
document.addEventListener('@@SAVE_NOW_EVENT@@', () => save(true));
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
