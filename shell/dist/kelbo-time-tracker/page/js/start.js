// Start-up: timers and skeleton wiring at once, the first page once the stored document is loaded.

const STORE_WARNINGS = {
  write: 'Speichern fehlgeschlagen – bitte eine Sicherung erstellen.',
  unreadable: 'Gespeicherte Daten unlesbar und zu groß für eine Kopie – sie bleiben unverändert, Änderungen werden nicht gespeichert.',
};

onStoreProblem = (problem) => standWarning(problem === null ? null : STORE_WARNINGS[problem]);
// A page that has answered a close holds nothing newer than what it answered with.
addEventListener('pagehide', () => closeAnswered() || save(true));
// The program's window is closing: the page stores what it holds and tells the program what that is
// (a cancelled event says an answer follows), so that the program can look for it on the disk, and
// takes no change after that unless the close is called off.
document.addEventListener('@@SAVE_NOW_EVENT@@', (event) => {
  event.preventDefault();
  freezeForClose();
  heldForClose().then(
    (latest) => document.dispatchEvent(new CustomEvent('@@HELD_DOCUMENT_EVENT@@', { detail: JSON.stringify(latest) })),
    () => document.dispatchEvent(new CustomEvent('@@HELD_DOCUMENT_EVENT@@', { detail: '{}' })),
  );
});
document.addEventListener('@@CLOSE_CALLED_OFF_EVENT@@', thawAfterClose);
addEventListener('keydown', holdKeysWhileClosing, true);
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
