// The state document's round trip through local storage: one read at start, debounced writes after.

const KEY = '@@STORAGE_KEY@@';
// Stored text that the page cannot take as it stands is kept here instead of being overwritten; a
// later one goes beside it, under UNREADABLE_KEY + '.2', '.3' and so on.
const UNREADABLE_KEY = KEY + '.unlesbar';
const SAVE_DELAY = 250;
// How long after the program found the latest write missing on the disk the page writes it again.
const RETRY_DELAY = 2000;

let loaded = false;
let setAside = null;
let saveTimer = null;
let retryTimer = null;
// What keeps the document from the disk: null, 'write' (a write failed) or 'unreadable' (the
// unreadable text could not be set aside and so stays where it is; nothing is written over it).
let storeProblem = null;
// Counts writes, so that an answer about an older write is not taken for the latest one.
let lastWrite = 0;
// The latest write: the document's text in its stored form (`form`), the exact text handed to
// local storage (`text`), why local storage refused it ('room', 'unreadable' or null) and whether
// the program found it on the disk (true, false, or null while nothing is known).
let held = null;
// Set by the interface: called whenever `storeProblem` changes.
let onStoreProblem = (problem) => {};

async function load() {
  try {
    const text = localStorage.getItem(KEY);
    if (!text) return;
    let stored = null;
    try {
      stored = JSON.parse(text);
    } catch {
      // not JSON: handled below like any other unusable text
    }
    if (!isObject(stored)) {
      setAside = text;
      return;
    }
    const state = mergeInto(DEF(), stored);
    const settings = state.settings == null ? {} : state.settings;
    // A list or settings record of the wrong kind cannot be worked on; the page starts without it and
    // the original text is kept under UNREADABLE_KEY before the first write.
    for (const list of ['projects', 'entries']) {
      if (!Array.isArray(state[list])) {
        state[list] = [];
        setAside = text;
      }
    }
    if (!isObject(settings)) setAside = text;
    state.settings = mergeInto(DEF().settings, isObject(settings) ? settings : {});
    S = state;
  } catch {
    // storage refused: the page runs with the defaults
  } finally {
    loaded = true;
  }
}

function save(now) {
  clearTimeout(saveTimer);
  saveTimer = null;
  if (now) write();
  else saveTimer = setTimeout(write, SAVE_DELAY);
}

// Writes at once, like save(true), for a caller that undoes its change when the store refuses it:
// returns the store's error, else null, and a refusal is left to the caller to tell.
function saveOrRefuse() {
  clearTimeout(saveTimer);
  saveTimer = null;
  return write({ reportRefusal: false });
}

// The first key of the family that holds nothing: a copy set aside earlier is never overwritten.
function freeUnreadableKey() {
  for (let n = 1; ; n++) {
    const key = n === 1 ? UNREADABLE_KEY : UNREADABLE_KEY + '.' + n;
    if (localStorage.getItem(key) === null) return key;
  }
}

function reportStoreProblem(problem) {
  if (problem === storeProblem) return;
  storeProblem = problem;
  onStoreProblem(problem);
}

// The exact text for the document in `form`: the one written last for the same document, so that
// writing it again changes nothing. Local storage skips a value it already holds, though, so
// writing `again` a text the disk has not been seen to hold takes its other, equal form (a space
// after it), which does reach the disk. Local storage never holds no document in between, as
// removing the old text first would leave it.
function textToStore(form, again) {
  if (held === null || held.form !== form || held.refused !== null) return form;
  if (!again || held.onDisk === true) return held.text;
  return held.text === form ? form + ' ' : form;
}

function write({ reportRefusal = true, again = false } = {}) {
  saveTimer = null;
  clearTimeout(retryTimer);
  retryTimer = null;
  if (!loaded) return null;
  const writing = ++lastWrite;
  // Until its copy is made, the unreadable text under KEY is its only copy and is not written over.
  let unreadableKept = setAside !== null;
  const form = storedForm(S);
  const latest = (held = { form, text: textToStore(form, again), refused: null, onDisk: null });
  try {
    if (setAside !== null) {
      localStorage.setItem(freeUnreadableKey(), setAside);
      setAside = null;
      unreadableKept = false;
    }
    localStorage.setItem(KEY, latest.text);
  } catch (error) {
    latest.refused = unreadableKept ? 'unreadable' : 'room';
    if (reportRefusal) reportStoreProblem(unreadableKept ? 'unreadable' : 'write');
    return error;
  }
  // The store took the text. In a plain browser the store is all there is; in the program only the
  // disk says the text is kept: not there shows the warning and has it written again a little
  // later, and only the latest write found there takes the warning down.
  const shell = globalThis.__SHELL_INTERNALS__;
  if (!shell) reportStoreProblem(null);
  else
    watchDisk(shell, KEY, writing, latest.text, (number, stored) => {
      if (stored === false) reportStoreProblem('write');
      if (number !== lastWrite || stored === null) return;
      latest.onDisk = stored;
      if (stored) reportStoreProblem(null);
      else retryTimer = setTimeout(() => write({ again: true }), RETRY_DELAY);
    });
  return null;
}

// Before the program's window closes: stores at once what the page holds and answers with that
// write, for the program to look for on the disk; null before the stored document is read, when
// the page holds nothing of its own.
async function heldForClose() {
  clearTimeout(saveTimer);
  write({ again: true });
  if (!loaded) return null;
  return { sha256: await sha256Hex(held.text), length: held.text.length, refused: held.refused };
}
