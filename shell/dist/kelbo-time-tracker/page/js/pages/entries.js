// The entries page: this week's, this month's or all entries, optionally of one project, by day.

const RANGES = [
  ['woche', 'Woche'],
  ['monat', 'Monat'],
  ['alle', 'Alle'],
];
// Upper bound of "Alle": the largest instant a Date can hold.
const END_OF_TIME = 8.64e15;

function entryRange() {
  if (ui.range === 'woche') return weekPeriod();
  if (ui.range === 'monat') {
    const now = new Date();
    return monthPeriod(now.getFullYear(), now.getMonth());
  }
  return [0, END_OF_TIME];
}

function entriesHTML() {
  const list = inRange(...entryRange())
    .filter((e) => !ui.pf || e.pid === ui.pf)
    .sort((a, b) => b.start - a.start);
  const days = groupBy(list, (e) => dOf(e.start));
  const sums =
    list.length + ' ' + (list.length === 1 ? 'Eintrag' : 'Einträge') +
    ' · ' + hm(sum(list, dur)) + ' h · ' + eurCents(netCents(list)) + ' netto';
  const seg = RANGES.map(([key, label]) => '<button data-r="' + key + '" class="' + (ui.range === key ? 'on' : '') + '">' + label + '</button>').join('');
  const blocks = [...days].map(([key, entries]) => ({
    rows: entries.length,
    html: () =>
      '<div class="day"><div class="dh"><b>' + esc(dayTitle(key)) + '</b><span class="r">' + hm(sum(entries, dur)) + ' h</span></div>' +
      entries.map((e) => rowHTML(e)).join('') + '</div>',
  }));
  return (
    '<div class="ph"><div class="t"><small>' + sums + '</small><h1>einträge</h1></div>' +
    '<button id="eAdd" class="btn w">' + I.plus + 'Zeit nachtragen</button></div>' +
    '<div class="filters"><div id="rSeg" class="seg">' + seg + '</div>' +
    '<select id="pf" class="in">' + projOptions(ui.pf, true) + '</select></div>' +
    (blocks.length ? longListHTML(blocks, bindEntryRows) : '<div class="card"><div class="empty">Keine Einträge in diesem Zeitraum.</div></div>')
  );
}

function bindEntries() {
  bindEntryRows();
  fitLongList();
  $('#eAdd').onclick = () => entryDialog(null);
  for (const button of document.querySelectorAll('#rSeg button')) {
    button.onclick = () => {
      ui.range = button.dataset.r;
      render();
    };
  }
  const filter = $('#pf');
  filter.onchange = () => {
    ui.pf = filter.value;
    render();
  };
}
