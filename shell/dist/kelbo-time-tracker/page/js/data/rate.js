// Hourly rates as typed in German: "." groups thousands, "," is the decimal comma.

// Reads the number at the start of the text; anything unreadable, 0 or beyond the number range is 0.
function parseRate(text) {
  const n = parseFloat(str(text).replaceAll('.', '').replace(',', '.'));
  return Number.isFinite(n) && n !== 0 ? n : 0;
}

// A rate as the rate field shows it again: the stored number with a decimal comma, empty for none.
function rateText(rate) {
  const n = num(rate);
  return n ? String(n).replace('.', ',') : '';
}
