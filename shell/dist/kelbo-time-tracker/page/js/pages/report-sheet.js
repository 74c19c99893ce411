// The report page's printable timesheet of its month, for all projects or one: built into #sheet,
// which only the print style rules show, then handed to the web view's printing.

const SHEET_LOGO = '@@data:assets/logo-word-dark.png@@';
// Lets the web view lay the new sheet out before printing starts.
const PRINT_DELAY = 60;

function sheetBlock(p, entries) {
  const rated = hasRate(p);
  const money = (text) => (rated ? '<td class="n">' + text + '</td>' : '');
  const rows = entries.map(
    (e) =>
      '<tr><td>' + dmy(e.start) + '</td><td>' + tOf(e.start) + '</td><td>' + tOf(e.end) + '</td>' +
      '<td>' + (str(e.note) ? esc(e.note) : '–') + '</td><td class="n">' + hm(dur(e)) + ' h</td>' + money(eurCents(netCents([e]))) + '</tr>',
  );
  const closing =
    '<tr><td colspan="4"><b>Summe' + (rated ? ' · ' + eur(num(p.rate)) + ' / h netto' : '') + '</b></td>' +
    '<td class="n"><b>' + hm(sum(entries, dur)) + ' h</b></td>' + money('<b>' + eurCents(netCents(entries)) + '</b>') + '</tr>';
  return (
    '<h2>' + esc(p.name) + (str(p.kunde) ? ' · ' + esc(p.kunde) : '') + '</h2>' +
    '<table><thead><tr><th>Datum</th><th>Von</th><th>Bis</th><th>Tätigkeit</th><th class="n">Dauer</th>' +
    (rated ? '<th class="n">Betrag</th>' : '') + '</tr></thead><tbody>' + rows.join('') + closing + '</tbody></table>'
  );
}

// `pid` null: every project of the month.
function sheetHTML(pid) {
  const { y, m, list } = reportData();
  const entries = byStart(pid == null ? list : list.filter((e) => e.pid === pid));
  const blocks = [...groupBy(entries, (e) => e.pid)].map(([id, own]) => [shownProject(id), own]);
  const clients = [...new Set(blocks.map(([p]) => str(p.kunde)).filter(Boolean))];
  const totals = withVat(netCents(entries));
  const hours = sum(entries, dur);
  const { firma, person, round } = S.settings;

  const meta = [['Zeitraum', monthLabel(y, m)]];
  if (clients.length) meta.push(['Kunde', clients.map(esc).join(', ')]);
  if (pid != null) meta.push(['Projekt', esc(shownProject(pid).name)]);
  if (str(person) !== '') meta.push(['Mitarbeiter', esc(person)]);
  meta.push(['Stunden gesamt', hm(hours) + ' h (' + hdec(hours) + ' h)']);
  if (num(round) !== 0) meta.push(['Rundung', 'je Eintrag auf ' + esc(str(round)) + ' Minuten aufgerundet']);

  const totalRow = (label, value, cls) => '<div' + (cls ? ' class="' + cls + '"' : '') + '><span>' + label + '</span><span>' + value + '</span></div>';
  return (
    '<div class="sh"><img src="' + SHEET_LOGO + '" alt="Quorvane">' +
    '<div class="r">' + esc(firma) + '<br>erstellt am ' + dmy(Date.now()) + '</div></div>' +
    '<h1>stundenzettel</h1>' +
    '<div class="meta">' + meta.map(([label, value]) => '<span>' + label + '</span><b>' + value + '</b>').join('') + '</div>' +
    blocks.map(([p, own]) => sheetBlock(p, own)).join('') +
    (totals.net !== 0n
      ? '<div class="tot">' + totalRow('Netto', eurCents(totals.net)) + totalRow(vatLabel(), eurCents(totals.vat)) + totalRow('Brutto', eurCents(totals.gross), 'b') + '</div>'
      : '') +
    '<div class="sig"><div>Datum, Unterschrift Auftragnehmer</div><div>Datum, Unterschrift Auftraggeber</div></div>' +
    '<div class="fo">Erstellt mit Kelbo Time Tracker</div>'
  );
}

function printSheet(pid) {
  $('#sheet').innerHTML = sheetHTML(pid);
  setTimeout(() => window.print(), PRINT_DELAY);
}
