// The options of every project select: offered projects grouped by client, in German order.

// German collation for every sorted list of projects and clients.
const byGerman = new Intl.Collator('de').compare;

// The client as a group of the selects or a card line: an empty client is "Ohne Kunde".
function clientLabel(p) {
  return str(p.kunde) || 'Ohne Kunde';
}

function projOptions(sel, withAll = false) {
  const offered = usableProjects().filter((p) => !p.archived || (sel && p.id === sel));
  const groups = groupBy(offered, clientLabel);
  let html = '';
  if (withAll) html = '<option value="">Alle Projekte</option>';
  else if (!offered.length) html = '<option value="">Erst ein Projekt anlegen</option>';
  for (const label of [...groups.keys()].sort(byGerman)) {
    const projects = groups.get(label).sort((a, b) => byGerman(str(a.name), str(b.name)));
    html += '<optgroup label="' + esc(label) + '">';
    for (const p of projects) {
      html += '<option value="' + esc(p.id) + '"' + (p.id === sel ? ' selected' : '') + '>' + esc(p.name) + '</option>';
    }
    html += '</optgroup>';
  }
  return html;
}
