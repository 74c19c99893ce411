// The state document's round trip through local storage: one read at start, debounced writes after.

const KEY = 'kelbo-time-tracker';
// Stored text that the page cannot take as it stands is kept here instead of being overwritten.
const UNREADABLE_KEY = KEY + '.unlesbar';
const SAVE_DELAY = 250;

let loaded = false;
let setAside = null;
let saveTimer = null;
let saveFailureReported = false;
// Set by the interface: called once per run of failed writes, again only after a write succeeded.
let onSaveFailure = () => {};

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

function write() {
  saveTimer = null;
  if (!loaded) return;
  try {
    if (setAside !== null) {
      localStorage.setItem(UNREADABLE_KEY, setAside);
      setAside = null;
    }
    localStorage.setItem(KEY, JSON.stringify(S));
    saveFailureReported = false;
  } catch {
    if (!saveFailureReported) {
      saveFailureReported = true;
      onSaveFailure();
    }
  }
}
