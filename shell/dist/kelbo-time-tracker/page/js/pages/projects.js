// The projects page: one card per project with its totals, and the way into the project dialog.

function projectsHTML() {
  const projects = usableProjects().sort(
    (a, b) => !!a.archived - !!b.archived || byGerman(str(a.kunde), str(b.kunde)) || byGerman(str(a.name), str(b.name)),
  );
  const entriesByProject = groupBy(usableEntries(), (e) => e.pid);
  const head =
    '<div class="ph"><div class="t"><small>Kunden, Projekte und Stundensätze</small><h1>projekte</h1></div>' +
    '<button id="pAdd" class="btn w">' + I.plus + 'Neues Projekt</button></div>';
  if (!projects.length) {
    return (
      head +
      '<div class="card"><div class="empty">Noch keine Projekte. Leg dein erstes Projekt an – Kunde, Projektname und (wenn du willst) deinen Stundensatz.</div>' +
      '<div style="text-align:center;margin-bottom:10px"><button id="pAdd2" class="btn w">' + I.plus + 'Erstes Projekt anlegen</button></div></div>'
    );
  }
  return head + '<div class="pgrid">' + projects.map((p) => projectCard(p, entriesByProject.get(p.id) || [])).join('') + '</div>';
}

function projectCard(p, entries) {
  const rate = num(p.rate);
  // Every entry here is at this project's rate: the net amount follows from the summed time,
  // without looking the project up once per entry.
  const time = sum(entries, dur);
  const stat = (caption, value) => '<div><small>' + caption + '</small><b>' + value + '</b></div>';
  return (
    '<div class="card pc' + (p.archived ? ' arch' : '') + '">' +
    '<div class="bar2" style="background:' + esc(colorOf(p.color)) + '"></div>' +
    '<div class="ac"><button class="ib" data-pedit="' + esc(p.id) + '" title="Bearbeiten">' + I.edit + '</button></div>' +
    '<div class="kd">' + esc(clientLabel(p)) + (p.archived ? '<span class="tag">Archiv</span>' : '') + '</div>' +
    '<h3>' + esc(p.name) + '</h3>' +
    '<div class="st">' +
    stat('Stundensatz', rate ? eur(rate) : '—') +
    stat('Erfasst', hm(time) + ' h') +
    stat('Netto', rate ? eur((time / HOUR) * rate) : '—') +
    '</div></div>'
  );
}

function bindProjects() {
  for (const id of ['#pAdd', '#pAdd2']) {
    const button = $(id);
    if (button) button.onclick = () => projectDialog(null);
  }
  for (const button of document.querySelectorAll('#main [data-pedit]')) {
    button.onclick = () => {
      const p = proj(button.dataset.pedit);
      if (p) projectDialog(p);
    };
  }
}
