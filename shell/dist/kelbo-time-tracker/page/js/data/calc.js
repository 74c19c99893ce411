// Durations, money and calendar periods; every figure is computed afresh from the stored entries.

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

function amount(e) {
  const p = proj(e.pid);
  return p ? netOf(dur(e), num(p.rate)) : 0;
}

// The net amount of a duration at an hourly rate.
function netOf(ms, rate) {
  return (ms / HOUR) * rate;
}

// Money is only worked out for a rate that is not 0.
function hasRate(p) {
  return num(p.rate) !== 0;
}

// A money total at 12 significant digits: a sum or product that binary floating point leaves a hair
// below a half cent (123.165 as 123.16499999999999) is shown as its decimal value rounds.
function decimalTotal(x) {
  return Number(x.toPrecision(12));
}

// VAT on a net total at the stored rate, kept to the cent only when shown. Gross is taken from the
// net in one product: net + VAT adds the floating-point errors of both.
function withVat(net) {
  const rate = num(S.settings.vat);
  return {
    net: decimalTotal(net),
    vat: decimalTotal((net * rate) / 100),
    gross: decimalTotal((net * (100 + rate)) / 100),
  };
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

function liveList(from, to) {
  const list = inRange(from, to);
  const r = runningTimer();
  if (r && from <= r.start && r.start < to) list.push({ id: '_run', pid: r.pid, note: r.note, start: r.start, end: 0 });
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
