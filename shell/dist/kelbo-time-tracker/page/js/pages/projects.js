// The projects page: one card per project with its totals, and the way into the project dialog.

function projectsHTML() {
  const projects = usableProjects();
  const totals = projectTotals(projects);
  projects.sort((a, b) => !!a.archived - !!b.archived || byGerman(str(a.kunde), str(b.kunde)) || byGerman(str(a.name), str(b.name)));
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
  return head + '<div class="pgrid">' + projects.map((p) => projectCard(p, totals.get(p.id))).join('') + '</div>';
}

// Time and net amount of each project's finished entries, in one pass over all entries. Projects
// that share an id share its entries, at the first one's rate, as everywhere else.
function projectTotals(projects) {
  const time = msByProject(usableEntries());
  const totals = new Map();
  for (const p of projects) {
    const ms = time.get(p.id) || 0;
    totals.set(p.id, { time: ms, net: netCentsOfTimes([[p.id, ms]]) });
  }
  return totals;
}

function projectCard(p, { time, net }) {
  const rate = num(p.rate);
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
    stat('Netto', rate ? eurCents(net) : '—') +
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
