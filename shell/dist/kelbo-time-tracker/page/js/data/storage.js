// The state document's round trip through local storage: one read at start, debounced writes after.

const KEY = '@@STORAGE_KEY@@';
// Stored text that the page cannot take as it stands is kept here instead of being overwritten; a
// later one goes beside it, under UNREADABLE_KEY + '.2', '.3' and so on.
const UNREADABLE_KEY = KEY + '.unlesbar';
const SAVE_DELAY = 250;
// How long after the program found the latest write missing on the disk the page writes it again: with
// the program's wait for a write (four seconds), a write once room is made reaches the disk within ten
// seconds, while a disk that stays full costs little.
const RETRY_DELAY = 3000;

let loaded = false;
let setAside = null;
let saveTimer = null;
let retryTimer = null;
// What keeps the document from the disk: null, 'write' (a write failed) or 'unreadable' (the
// unreadable text could not be set aside and so stays where it is; nothing is written over it).
let storeProblem = null;
// The latest write: the document's text in its stored form (`form`), the exact text handed to
// local storage (`text`), why local storage refused it ('room', 'unreadable' or null), whether the
// program found it on the disk (true, false, or null while nothing is known) and, once asked for,
// the SHA-256 of the form (`digest`, a promise) by which the program knows it. An answer about the
// disk applies to the write it was asked about, and counts only while that is still the latest.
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

// The exact text for the document in `form`, with one space after it or before it, which JSON.parse
// passes over: the one written last for the same document, so that writing it again changes nothing.
// Local storage skips a value it already holds, though, so writing `again` a document the disk has
// not been seen to hold moves the space, which makes another text of the same length: it reaches the
// disk, and fits where the document fills the store to its last character. Local storage never holds
// no document in between, as removing the old text first would leave it.
function textToStore(form, again) {
  if (held === null || held.form !== form || held.refused !== null) return form + ' ';
  if (!again || held.onDisk === true) return held.text;
  return held.text.startsWith(' ') ? form + ' ' : ' ' + form;
}

function digestOf(write) {
  if (write.digest === null) write.digest = sha256Hex(write.form);
  return write.digest;
}

function write({ reportRefusal = true, again = false } = {}) {
  saveTimer = null;
  clearTimeout(retryTimer);
  retryTimer = null;
  if (!loaded) return null;
  // Until its copy is made, the unreadable text under KEY is its only copy and is not written over.
  let unreadableKept = setAside !== null;
  const form = storedForm(S);
  const text = textToStore(form, again);
  const previous = held;
  // The text the store holds already: what is known of it stays, and a check of it still counts.
  if (previous !== null && previous.refused === null && previous.text === text) {
    if (previous.onDisk === false) writeAgainLater();
    return null;
  }
  const sameDocument = previous !== null && previous.form === form;
  const latest = (held = { form, text, refused: null, onDisk: null, digest: sameDocument ? previous.digest : null });
  try {
    if (setAside !== null) {
      localStorage.setItem(freeUnreadableKey(), setAside);
      setAside = null;
      unreadableKept = false;
    }
    localStorage.setItem(KEY, text);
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
    watchDisk(shell, KEY, () => digestOf(latest), (stored) => {
      if (stored === false) reportStoreProblem('write');
      if (latest !== held || stored === null) return;
      latest.onDisk = stored;
      if (stored) reportStoreProblem(null);
      else writeAgainLater();
    });
  return null;
}

function writeAgainLater() {
  retryTimer = setTimeout(() => write({ again: true }), RETRY_DELAY);
}

// Before the program's window closes: stores at once what the page holds and answers with that
// write, for the program to look for on the disk; null before the stored document is read, when
// the page holds nothing of its own.
async function heldForClose() {
  clearTimeout(saveTimer);
  write({ again: true });
  if (!loaded) return null;
  const latest = held;
  return { sha256: await digestOf(latest), length: latest.text.length, refused: latest.refused };
}
