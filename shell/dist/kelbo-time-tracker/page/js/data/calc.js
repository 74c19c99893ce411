// Durations and calendar periods; every figure is computed afresh from the stored entries.

const HOUR = 3600000;

// Numeric settings and rates: numeric text counts as its number, anything else as 0; a member stored
// as an object is not converted at all (its own "valueOf" or "toString" may not be a function).
function num(v) {
  const n = typeof v === 'object' ? 0 : Number(v);
  return Number.isFinite(n) ? n : 0;
}

// The rounding step in ms; 0 rounds nothing.
function roundStep() {
  return num(S.settings.round) * 60000;
}

// Loops over many entries read the step once and pass it in.
function dur(e, step = roundStep()) {
  const raw = Math.max(0, (e.end || Date.now()) - e.start);
  if (!step || !e.end) return raw;
  return Math.ceil(raw / step) * step;
}

// Money is only worked out for a rate that is not 0.
function hasRate(p) {
  return num(p.rate) !== 0;
}

function sum(list, f) {
  return list.reduce((total, item) => total + f(item), 0);
}

// Items by key, keys in the order of their first item, items in list order.
function groupBy(list, keyOf) {
  const groups = new Map();
  for (const item of list) {
    const key = keyOf(item);
    if (groups.has(key)) groups.get(key).push(item);
    else groups.set(key, [item]);
  }
  return groups;
}

// Entries in time order; equal starts keep their order in the list.
function byStart(list) {
  return [...list].sort((a, b) => a.start - b.start);
}

function inRange(from, to) {
  return usableEntries().filter((e) => from <= e.start && e.start < to);
}

// The run in progress as an entry that ends now.
function runningItem(r) {
  return { id: '_run', pid: r.pid, note: r.note, start: r.start, end: 0 };
}

function liveList(from, to) {
  const list = inRange(from, to);
  const r = runningTimer();
  if (r && from <= r.start && r.start < to) list.push(runningItem(r));
  return list;
}

// Local midnight `days` calendar days after the day of t; Date resolves a skipped midnight forward.
function midnightAfter(t, days) {
  const d = new Date(t);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + days).getTime();
}

function startOfDay(t = Date.now()) {
  return midnightAfter(t, 0);
}

function startOfWeek(t = Date.now()) {
  const day = startOfDay(t);
  return midnightAfter(day, -((new Date(day).getDay() + 6) % 7));
}

function startOfMonth(y, m) {
  return new Date(y, m, 1).getTime();
}

// Half-open periods [from, to) of local calendar days, weeks (Monday first) and months.
function dayPeriod(t = Date.now()) {
  return [startOfDay(t), midnightAfter(t, 1)];
}

function weekPeriod(t = Date.now()) {
  const from = startOfWeek(t);
  return [from, midnightAfter(from, 7)];
}

function monthPeriod(y, m) {
  return [startOfMonth(y, m), startOfMonth(y, m + 1)];
}
