// The state document's round trip through local storage: one read at start, debounced writes after.

const KEY = '@@STORAGE_KEY@@';
// Stored text that the page cannot take as it stands is kept here instead of being overwritten; a
// later one goes beside it, under UNREADABLE_KEY + '.2', '.3' and so on.
const UNREADABLE_KEY = KEY + '.unlesbar';
const SAVE_DELAY = 250;

let loaded = false;
let setAside = null;
let saveTimer = null;
// What keeps the document from the disk: null, 'write' (a write failed) or 'unreadable' (the
// unreadable text could not be set aside and so stays where it is; nothing is written over it).
let storeProblem = null;
// Counts writes, so that an answer about an older write is not taken for the latest one.
let lastWrite = 0;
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

function write({ reportRefusal = true } = {}) {
  saveTimer = null;
  if (!loaded) return null;
  const writing = ++lastWrite;
  // Until its copy is made, the unreadable text under KEY is its only copy and is not written over.
  let unreadableKept = setAside !== null;
  let text;
  try {
    if (setAside !== null) {
      localStorage.setItem(freeUnreadableKey(), setAside);
      setAside = null;
      unreadableKept = false;
    }
    text = JSON.stringify(S);
    localStorage.setItem(KEY, text);
  } catch (error) {
    if (reportRefusal) reportStoreProblem(unreadableKept ? 'unreadable' : 'write');
    return error;
  }
  // The store took the text. In a plain browser the store is all there is; in the program only the
  // disk says the text is kept: not there shows the warning, and only the latest write found there
  // takes it down.
  const shell = globalThis.__SHELL_INTERNALS__;
  if (!shell) reportStoreProblem(null);
  else
    watchDisk(shell, KEY, writing, text, (number, stored) => {
      if (stored === false) reportStoreProblem('write');
      else if (stored === true && number === lastWrite) reportStoreProblem(null);
    });
  return null;
}
