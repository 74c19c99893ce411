// Money in exact decimals. An amount is a duration times an hourly rate, both taken at their exact
// decimal value (a rate of 100.01 is 10001 hundredths, not the nearest binary fraction), so sums of
// any number of entries stay exact; each figure is rounded to whole cents once, where it is shown.
// Cents are BigInts.

const HOUR_MS = BigInt(HOUR);

const pow10 = (places) => 10n ** BigInt(places);

// [digits, places]: the number's shortest decimal form as a whole number of 10^-places,
// 85.5 → [855n, 1], 1e21 → [10n ** 21n, 0]; numeric text is read as its number, anything else as 0.
function exactDecimal(v) {
  const n = num(v);
  if (Number.isSafeInteger(n)) return [BigInt(n), 0];
  const [, int, frac = '', exp = '0'] = /^-?(\d+)(?:\.(\d+))?(?:e([+-]\d+))?$/.exec(String(n));
  const shift = Number(exp) - frac.length;
  const digits = BigInt(int + frac) * pow10(Math.max(0, shift));
  return [n < 0 ? -digits : digits, Math.max(0, -shift)];
}

// a ÷ b rounded to a whole number, halves away from zero (b > 0).
function roundedQuotient(a, b) {
  const whole = ((a < 0n ? -a : a) * 2n + b) / (2n * b);
  return a < 0n ? -whole : whole;
}

// A number rounded to cents from its shortest decimal form.
function centsOfNumber(v) {
  const [digits, places] = exactDecimal(v);
  return roundedQuotient(digits * 100n, pow10(places));
}

// Counted time of each project's entries, by project id, in one pass; whole milliseconds add up
// exactly in a number.
function msByProject(list, step = roundStep()) {
  const time = new Map();
  for (const e of list) time.set(e.pid, (time.get(e.pid) || 0) + dur(e, step));
  return time;
}

// The net amount of [project id, time] pairs in cents: the exact sum of each time at its project's
// current rate (nothing without a project), rounded once.
function netCentsOfTimes(times) {
  // The exact sum so far is units ÷ 10^places ÷ HOUR euros.
  let units = 0n;
  let places = 0;
  for (const [pid, ms] of times) {
    const p = proj(pid);
    if (!p) continue;
    const [rate, ratePlaces] = exactDecimal(p.rate);
    const [span, spanPlaces] = exactDecimal(ms);
    const termPlaces = ratePlaces + spanPlaces;
    if (termPlaces > places) {
      units *= pow10(termPlaces - places);
      places = termPlaces;
    }
    units += rate * span * pow10(places - termPlaces);
  }
  return roundedQuotient(units * 100n, pow10(places) * HOUR_MS);
}

// The net amount of entries in cents. The exact sum of the entries' amounts is the sum of each
// project's time times its rate.
function netCents(list) {
  return netCentsOfTimes(msByProject(list));
}

// VAT on the net as shown, in whole cents, and the gross as the shown net plus the shown VAT, so the
// three printed figures always add up.
function withVat(net) {
  const [rate, places] = exactDecimal(S.settings.vat);
  const vat = roundedQuotient(net * rate, 100n * pow10(places));
  return { net, vat, gross: net + vat };
}
