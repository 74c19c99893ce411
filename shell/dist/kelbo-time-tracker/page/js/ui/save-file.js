// Downloads of generated text files. In the desktop program the file may land under another name
// than the one offered, or not at all: the program reports what it wrote, and only then is the user
// told. In a browser, where the page learns nothing more, the hand-over is announced.

// The link's address must outlive the click until the web view has read the blob.
const REVOKE_DELAY = 2000;
const DOWNLOAD_OUTCOME = '@@DOWNLOAD_EVENT@@';

function saveFile(name, content, mime) {
  const url = URL.createObjectURL(new Blob([content], { type: mime + ';charset=utf-8' }));
  const inProgram = Boolean(globalThis.__SHELL_INTERNALS__);
  if (inProgram) announceOutcome(url, name);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), REVOKE_DELAY);
  if (!inProgram) toast('Datei geladen: ' + name, { kind: 'note' });
}

// Tells the user what the program reports for the download from `url`, once it reports it.
function announceOutcome(url, name) {
  const listener = (event) => {
    let outcome;
    try {
      outcome = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (outcome.source !== url) return;
    document.removeEventListener(DOWNLOAD_OUTCOME, listener);
    if (outcome.saved) toast('Datei geladen: ' + outcome.name + ' – in ' + outcome.folder, { kind: 'note' });
    else toast('Datei nicht gespeichert: ' + name + ' – ' + outcome.reason, { kind: 'warning' });
  };
  document.addEventListener(DOWNLOAD_OUTCOME, listener);
}
