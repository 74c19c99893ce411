// Entries as CSV text for spreadsheets: German numbers, every field quoted.

const CSV_HEAD = ['Datum', 'Von', 'Bis', 'Kunde', 'Projekt', 'Tätigkeit', 'Dauer (h:mm)', 'Stunden dezimal', 'Stundensatz netto', 'Betrag netto'];

function csvField(v) {
  return '"' + str(v).replace(/"/g, '""') + '"';
}

function csvLine(e) {
  const p = proj(e.pid);
  const rated = p && hasRate(p);
  const ms = dur(e);
  return [
    dmy(e.start),
    tOf(e.start),
    tOf(e.end),
    p ? p.kunde : '',
    p ? p.name : '',
    e.note,
    hm(ms),
    hdec(ms),
    rated ? nf2(num(p.rate)) : '',
    rated ? centsText(netCents([e])) : '',
  ];
}

// Starts with a byte-order mark so that spreadsheets read it as UTF-8; no line break at the end.
function csvText(list) {
  return '\uFEFF' + [CSV_HEAD, ...byStart(list).map(csvLine)].map((fields) => fields.map(csvField).join(';')).join('\r\n');
}
