// The state document `S`: its defaults, its records, and its round trip through local storage.

const KEY = 'kelbo-time-tracker';
// Stored text that the page cannot take as it stands is kept here instead of being overwritten.
const UNREADABLE_KEY = KEY + '.unlesbar';
const VERSION = '1.0.0';
const COLORS = ['#B49CE0', '#7CC4FF', '#86EFAC', '#FBBF24', '#FCA5A5', '#F0ABFC', '#67E8F9', '#FDBA74'];
const SAVE_DELAY = 250;

function DEF() {
  return {
    v: 1,
    projects: [],
    entries: [],
    running: null,
    settings: {
      person: '',
      firma: 'Quorvane UG (haftungsbeschränkt)',
      round: 0,
      vat: 19,
      view: 'timer',
      welcomed: false,
    },
  };
}

let S = DEF();
let loaded = false;
let setAside = null;
let saveTimer = null;
let saveFailureShown = false;

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// Copies members one by one as own properties: keeps the target's member order, appends new members
// in stored order, and stores a member named "__proto__" as data instead of changing the prototype.
function mergeInto(target, source) {
  for (const key of Object.keys(source)) {
    Object.defineProperty(target, key, { value: source[key], enumerable: true, writable: true, configurable: true });
  }
  return target;
}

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
    saveFailureShown = false;
  } catch {
    if (!saveFailureShown) {
      saveFailureShown = true;
      toast('Speichern fehlgeschlagen – bitte eine Sicherung erstellen.');
    }
  }
}

// Records of the wrong shape stay in the document but are never shown or computed with.
const isProject = (p) => isObject(p) && typeof p.id === 'string';
const isEntry = (e) =>
  isObject(e) && typeof e.id === 'string' && typeof e.pid === 'string' && Number.isFinite(e.start) && Number.isFinite(e.end);

function allProjects() {
  return S.projects.filter(isProject);
}

function allEntries() {
  return S.entries.filter(isEntry);
}

function runningTimer() {
  const r = S.running;
  return isObject(r) && typeof r.pid === 'string' && Number.isFinite(r.start) ? r : null;
}

function proj(id) {
  return S.projects.find((p) => isProject(p) && p.id === id);
}

// Stands in for the project of an entry whose project no longer exists.
function shownProject(pid) {
  return proj(pid) || { id: pid, name: 'Gelöschtes Projekt', kunde: '', rate: 0, color: '#555' };
}

function uid() {
  return Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
}

// Colours go into style attributes: anything but "#" with three or six hex digits is drawn as #555.
function colorOf(c) {
  return typeof c === 'string' && /^#(?:[0-9a-f]{3}){1,2}$/i.test(c) ? c : '#555';
}
