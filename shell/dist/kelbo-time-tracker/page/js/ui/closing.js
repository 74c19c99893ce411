// Once the page has told the program what it holds for a close, it takes no further change: the
// program looks for just that document on the disk, and a change made after the answer would be lost
// without a word. The page stays so until the window has gone, or until the program says that the
// user kept the window open.

let focusBeforeClose = null;

function closeAnswered() {
  return document.body.inert;
}

function freezeForClose() {
  if (closeAnswered()) return;
  focusBeforeClose = document.activeElement;
  document.body.inert = true;
  document.documentElement.classList.add('closing');
}

function thawAfterClose() {
  if (!closeAnswered()) return;
  document.body.inert = false;
  document.documentElement.classList.remove('closing');
  if (focusBeforeClose && focusBeforeClose.isConnected) focusBeforeClose.focus();
  focusBeforeClose = null;
}

// An inert page takes no pointer input and no focus, but a key still reaches the document's own
// shortcuts.
function holdKeysWhileClosing(event) {
  if (!closeAnswered()) return;
  event.preventDefault();
  event.stopImmediatePropagation();
}
