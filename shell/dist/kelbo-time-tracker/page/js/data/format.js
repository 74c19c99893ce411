// German texts of numbers, money, durations and dates. Every character is built here: Intl and
// toFixed round and space differently from what the page shows.

const MON = ['Januar', 'Februar', 'März', 'April', 'Mai', 'Juni', 'Juli', 'August', 'September', 'Oktober', 'November', 'Dezember'];
const WD = ['Sonntag', 'Montag', 'Dienstag', 'Mittwoch', 'Donnerstag', 'Freitag', 'Samstag'];

// A member stored as an object (or list) is of the wrong kind: it shows as empty, and its own
// "toString" never runs, which may not even be a function.
function str(v) {
  return v == null || typeof v === 'object' ? '' : String(v);
}

function esc(v) {
  const entities = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
  return str(v).replace(/[&<>"']/g, (c) => entities[c]);
}

// Cents as German money text: 106149n → 1.061,49.
function centsText(cents) {
  const digits = (cents < 0n ? -cents : cents).toString().padStart(3, '0');
  const whole = digits.slice(0, -2).replace(/\B(?=(\d{3})+$)/g, '.');
  return (cents < 0n ? '-' : '') + whole + ',' + digits.slice(-2);
}

// Two decimals, halves away from zero, of the number's shortest decimal form.
function nf2(v) {
  return Number.isFinite(v) ? centsText(centsOfNumber(v)) : String(v);
}

function eur(v) {
  return eurCents(centsOfNumber(Number.isFinite(v) ? v : 0));
}

function eurCents(cents) {
  return centsText(cents) + ' €';
}

function pad(n) {
  const s = String(n);
  return s.length === 1 ? '0' + s : s;
}

function hms(ms) {
  const s = ms > 0 ? Math.floor(ms / 1000) : 0;
  return pad(Math.floor(s / 3600)) + ':' + pad(Math.floor(s / 60) % 60) + ':' + pad(s % 60);
}

function hm(ms) {
  const m = ms > 0 ? Math.round(ms / 60000) : 0;
  return Math.floor(m / 60) + ':' + pad(m % 60);
}

function hdec(ms) {
  return nf2(ms / HOUR);
}

function tOf(t) {
  const d = new Date(t);
  return pad(d.getHours()) + ':' + pad(d.getMinutes());
}

// Day, month and full year as written on German paper: 03.03.2026.
function dmy(t) {
  const d = new Date(t);
  return pad(d.getDate()) + '.' + pad(d.getMonth() + 1) + '.' + d.getFullYear();
}

function dOf(t) {
  const d = new Date(t);
  return d.getFullYear() + '-' + pad(d.getMonth() + 1) + '-' + pad(d.getDate());
}

function dayTitle(key) {
  const d = new Date(key + 'T12:00:00');
  const now = new Date();
  let text = WD[d.getDay()] + ', ' + d.getDate() + '. ' + MON[d.getMonth()];
  if (d.getFullYear() !== now.getFullYear()) text += ' ' + d.getFullYear();
  if (key === dOf(now)) return 'Heute · ' + text;
  if (key === dOf(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1, 12))) return 'Gestern · ' + text;
  return text;
}
