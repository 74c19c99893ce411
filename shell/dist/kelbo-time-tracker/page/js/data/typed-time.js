// Dates and times as people type them into a German form: "03.11.2025", "3.11.25", "03112025",
// "2025-11-03" or "3.11." (the nearest 3 November to today); "09:30", "9:30", "9.30", "9,30", "0930"
// or the bare hour "9". A two-digit year means 20xx.

// The earliest and latest day a typed date may name.
const FIRST_DAY = [1970, 1, 1];
const LAST_DAY = [9999, 12, 31];

// [year, month, day] of a typed date, or null when the text is no date or no real day in range.
function typedDay(text) {
  const s = str(text).trim();
  const match =
    /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(s)?.slice(1).reverse() ||
    /^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})?$/.exec(s)?.slice(1) ||
    /^(\d{2})(\d{2})(\d{2}|\d{4})$/.exec(s)?.slice(1);
  if (!match) return null;
  const [d, m] = match.map(Number);
  const year = match[2];
  if (year === undefined) return nearestDay(m, d);
  return realDay(year.length === 2 ? 2000 + Number(year) : Number(year), m, d);
}

// [year, month, day] when that day exists and lies in range, else null.
function realDay(y, m, d) {
  const day = [y, m, d];
  const compare = (a, b) => a[0] - b[0] || a[1] - b[1] || a[2] - b[2];
  if (compare(day, FIRST_DAY) < 0 || compare(day, LAST_DAY) > 0) return null;
  const date = new Date(2000, 0, 1);
  date.setFullYear(y, m - 1, d);
  return date.getFullYear() === y && date.getMonth() === m - 1 && date.getDate() === d ? day : null;
}

// The day and month in the year that puts it nearest to today; on a tie the earlier one, since time
// is mostly recorded afterwards. Leap days lie up to eight years apart (2096, 2104).
function nearestDay(m, d) {
  const now = new Date();
  const today = Date.UTC(now.getFullYear(), now.getMonth(), now.getDate());
  let nearest = null;
  for (let y = now.getFullYear() - 8; y <= now.getFullYear() + 8; y++) {
    const day = realDay(y, m, d);
    const distance = day && Math.abs(Date.UTC(y, m - 1, d) - today);
    if (day && (!nearest || distance < nearest.distance)) nearest = { day, distance };
  }
  return nearest && nearest.day;
}

// [hours, minutes] of a typed time of day, or null.
function typedClock(text) {
  const match = /^(\d{1,2})(?:[:.,]?(\d{2}))?$/.exec(str(text).trim());
  if (!match) return null;
  const h = Number(match[1]);
  const min = Number(match[2] ?? 0);
  return h < 24 && min < 60 ? [h, min] : null;
}

// The period of a typed date from one time to another: an end at or before the start means the next
// day. Null when a field is empty or not understood.
function typedPeriod(dateText, fromText, toText) {
  const day = typedDay(dateText);
  const from = typedClock(fromText);
  const to = typedClock(toText);
  if (!day || !from || !to) return null;
  const [y, m, d] = day;
  const at = (dayOffset, [h, min]) => {
    const date = new Date(2000, 0, 1);
    date.setFullYear(y, m - 1, d + dayOffset);
    date.setHours(h, min, 0, 0);
    return date.getTime();
  };
  const start = at(0, from);
  const sameDay = at(0, to);
  return { start, end: sameDay > start ? sameDay : at(1, to) };
}
