// The state document `S`: its defaults and the records the page works with.

// Filled in from the build settings when the page is assembled.
const VERSION = '@@PRODUCT_VERSION@@';
const COLORS = ['#B49CE0', '#7CC4FF', '#86EFAC', '#FBBF24', '#FCA5A5', '#F0ABFC', '#67E8F9', '#FDBA74'];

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

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// Copies members one by one as own properties: keeps the target's member order, appends new members
// in their source order, and takes a member named "__proto__" as data instead of changing the prototype.
function mergeInto(target, source) {
  for (const key of Object.keys(source)) {
    Object.defineProperty(target, key, { value: source[key], enumerable: true, writable: true, configurable: true });
  }
  return target;
}

// Records of the wrong shape stay in the document but are never shown or computed with.
const isProject = (p) => isObject(p) && typeof p.id === 'string';
const isEntry = (e) =>
  isObject(e) && typeof e.id === 'string' && typeof e.pid === 'string' && Number.isFinite(e.start) && Number.isFinite(e.end);

function usableProjects() {
  return S.projects.filter(isProject);
}

// The well-formed entries, shared by every view until the entries change. Entries are only ever
// appended, removed, or replaced as a whole list (a restore); so the list itself, its length and its
// last record tell a changed list from the one filtered before. An entry edited in place is the same
// record in both, and the page only writes well-formed values. Callers share the list: they never
// change it, only make new lists from it.
let usableCache = { list: null, length: 0, last: undefined, entries: [] };

function usableEntries() {
  const list = S.entries;
  const last = list[list.length - 1];
  const cache = usableCache;
  if (cache.list !== list || cache.length !== list.length || cache.last !== last) {
    usableCache = { list, length: list.length, last, entries: list.filter(isEntry) };
  }
  return usableCache.entries;
}

// The run in progress, or null when there is none or it has the wrong shape.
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
