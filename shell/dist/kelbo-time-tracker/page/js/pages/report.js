// The report page: one month's hours and amounts per project, stepped month by month, with the
// month's CSV file and timesheets.

const collator = new Intl.Collator('de');

function selectedMonth() {
  if (!ui.ym) {
    const now = new Date();
    ui.ym = [now.getFullYear(), now.getMonth()];
  }
  return ui.ym;
}

// Plain arithmetic rather than Date, which reads the years 0 to 99 as 1900 to 1999.
function stepMonth(by) {
  const [y, m] = selectedMonth();
  const index = y * 12 + m + by;
  ui.ym = [Math.floor(index / 12), ((index % 12) + 12) % 12];
  render();
}

// Clients first, the empty client before all others, then project names; both in German order.
function byClientAndName(a, b) {
  const ka = str(a.p.kunde);
  const kb = str(b.p.kunde);
  if (!ka !== !kb) return ka ? 1 : -1;
  return collator.compare(ka, kb) || collator.compare(str(a.p.name), str(b.p.name));
}

function reportData() {
  const [y, m] = selectedMonth();
  const list = inRange(...monthPeriod(y, m));
  const rows = [...groupBy(list, (e) => e.pid)].map(([pid, entries]) => ({
    p: shownProject(pid),
    list: entries,
    ms: sum(entries, dur),
    net: netCents(entries),
  }));
  rows.sort(byClientAndName);
  return { y, m, list, rows };
}

function monthLabel(y, m) {
  return MON[m] + ' ' + y;
}

// Every VAT label shows the stored setting; the figures use it as a number.
function vatLabel() {
  return 'MwSt. ' + esc(str(S.settings.vat)) + ' %';
}

function reportRow(r) {
  const rated = hasRate(r.p);
  const none = '—';
  return (
    '<tr><td><span class="dot" style="background:' + esc(colorOf(r.p.color)) + '"></span>' + esc(r.p.name) + '</td>' +
    '<td class="hide-m">' + (str(r.p.kunde) ? esc(r.p.kunde) : none) + '</td>' +
    '<td class="n">' + hm(r.ms) + ' h</td>' +
    '<td class="n hide-m">' + (rated ? eur(num(r.p.rate)) : none) + '</td>' +
    '<td class="n">' + (rated ? eurCents(r.net) : none) + '</td>' +
    '<td class="n"><button class="ib" title="Stundenzettel für dieses Projekt" data-sheet="' + esc(r.p.id) + '">' + I.print + '</button></td></tr>'
  );
}

function footRow(label, value, labelClass, rowClass) {
  return (
    '<tr' + (rowClass ? ' class="' + rowClass + '"' : '') + '><td class="hide-m"></td><td></td>' +
    '<td colspan="2" class="' + labelClass + '">' + label + '</td><td class="n">' + value + '</td><td></td></tr>'
  );
}

function reportHTML() {
  const { y, m, list, rows } = reportData();
  const totals = withVat(netCents(list));
  const hours = sum(list, dur);
  const month = monthLabel(y, m);
  const off = list.length ? '' : ' disabled';
  const table =
    '<table class="t"><thead><tr><th>Projekt</th><th class="hide-m">Kunde</th><th class="n">Stunden</th>' +
    '<th class="n hide-m">Satz</th><th class="n">Netto</th><th></th></tr></thead>' +
    '<tbody>' + rows.map(reportRow).join('') + '</tbody><tfoot>' +
    footRow('Netto', eurCents(totals.net), 'n muted') +
    footRow(vatLabel(), eurCents(totals.vat), 'n muted') +
    footRow('Brutto', eurCents(totals.gross), 'n', 'sum') +
    '</tfoot></table>';
  return (
    '<div class="ph"><div class="t"><small>Stunden und Beträge pro Projekt</small><h1>auswertung</h1></div>' +
    '<div class="mnav"><button id="mPrev" class="ib" title="Vormonat">' + I.left + '</button><b>' + month + '</b>' +
    '<button id="mNext" class="ib" title="Nächster Monat">' + I.right + '</button></div></div>' +
    '<div class="grid kpis" style="margin-bottom:14px">' +
    kpi('Stunden', hm(hours) + ' h', hdec(hours) + ' h dezimal') +
    kpi('Netto', eurCents(totals.net), rows.length + (rows.length === 1 ? ' Projekt' : ' Projekte')) +
    kpi(vatLabel(), eurCents(totals.vat), '') +
    kpi('Brutto', eurCents(totals.gross), '') +
    '</div>' +
    '<div class="card"><div class="ch"><span class="k">' + month + '</span><span class="r">' +
    '<button id="csv" class="btn"' + off + '>' + I.dl + 'CSV</button>' +
    '<button id="sheetAll" class="btn w"' + off + '>' + I.print + 'Stundenzettel</button></span></div>' +
    (rows.length ? table : '<div class="empty">In diesem Monat wurde nichts erfasst.</div>') +
    '</div>'
  );
}

function exportCSV() {
  const { y, m, list } = reportData();
  saveFile('Kelbo Time Tracker ' + monthLabel(y, m) + '.csv', csvText(list), 'text/csv');
}

function bindReport() {
  const controls = [
    ['#mPrev', () => stepMonth(-1)],
    ['#mNext', () => stepMonth(1)],
    ['#csv', exportCSV],
    ['#sheetAll', () => printSheet(null)],
  ];
  for (const [selector, action] of controls) {
    const el = $(selector);
    if (el) el.onclick = () => action();
  }
  for (const button of document.querySelectorAll('#main [data-sheet]')) button.onclick = () => printSheet(button.dataset.sheet);
}
