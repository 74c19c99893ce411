// The dialog that creates, edits, archives, reactivates and deletes a project.

function projectDialog(p) {
  const isNew = !p;
  const clients = [...new Set(usableProjects().map((q) => str(q.kunde)).filter(Boolean))].sort(byGerman);
  const input = (attrs) => '<input class="in" ' + attrs + '>';
  const html =
    '<div class="hd">' + (isNew ? 'Neues Projekt' : 'Projekt bearbeiten') + '</div>' +
    '<div class="bd">' +
    field('Kunde', input('id="dK" list="kl" placeholder="z. B. Musterkunde GmbH" value="' + esc(isNew ? '' : p.kunde) + '"')) +
    field('Projekt', input('id="dN" placeholder="z. B. Imagefilm 2026" value="' + esc(isNew ? '' : p.name) + '"')) +
    field('Stundensatz netto (€) – frei, leer lassen wenn ohne', input('id="dR" inputmode="decimal" placeholder="z. B. 85" value="' + esc(isNew ? '' : rateText(p.rate)) + '"')) +
    '<datalist id="kl">' + clients.map((k) => '<option value="' + esc(k) + '">').join('') + '</datalist>' +
    '<div id="dE" class="err"></div>' +
    '</div>' +
    '<div class="ft">' +
    (isNew
      ? ''
      : '<button id="dA" class="btn ghost l">' + (p.archived ? 'Wieder aktivieren' : 'Archivieren') + '</button>' +
        '<button id="dD" class="ib del" title="Projekt löschen">' + I.del + '</button>') +
    '<button class="btn" data-x>Abbrechen</button>' +
    '<button id="dS" class="btn w">' + (isNew ? 'Anlegen' : 'Speichern') + '</button>' +
    '</div>';

  dialog(html, (ov, close) => {
    const submit = () => {
      const name = $('#dN', ov).value.trim();
      if (!name) {
        $('#dE', ov).textContent = 'Bitte einen Projektnamen eingeben.';
        return;
      }
      const kunde = $('#dK', ov).value.trim();
      const rate = parseRate($('#dR', ov).value);
      if (isNew) {
        const created = {
          id: uid(),
          kunde,
          name,
          rate,
          archived: false,
          color: COLORS[usableProjects().length % COLORS.length],
          created: Date.now(),
        };
        S.projects.push(created);
        S.settings.lastPid = created.id;
      } else {
        Object.assign(p, { kunde, name, rate });
      }
      save(true);
      close();
      render();
      toast(isNew ? 'Projekt angelegt' : 'Gespeichert');
    };
    $('[data-x]', ov).onclick = close;
    $('#dS', ov).onclick = submit;
    for (const id of ['#dK', '#dN', '#dR']) {
      $(id, ov).onkeydown = (e) => {
        if (e.key === 'Enter') submit();
      };
    }
    if (isNew) return;
    $('#dA', ov).onclick = () => {
      p.archived = !p.archived;
      save();
      close();
      render();
      toast(p.archived ? 'Archiviert' : 'Wieder aktiv');
    };
    $('#dD', ov).onclick = () => {
      close();
      confirmDelete(p);
    };
  });
}

function confirmDelete(p) {
  const entriesOf = () => usableEntries().filter((e) => e.pid === p.id);
  const n = entriesOf().length;
  const text = n
    ? 'Damit werden auch ' + n + ' erfasste ' + (n === 1 ? 'Eintrag' : 'Einträge') + ' gelöscht. Tipp: Archivieren behält alles.'
    : 'Das Projekt hat keine Einträge.';
  confirmBox('Projekt löschen?', text, 'Löschen', () => {
    const doomed = new Set(entriesOf());
    removeWhere(S.entries, (e) => doomed.has(e));
    removeWhere(S.projects, (q) => q === p);
    const r = runningTimer();
    if (r && r.pid === p.id) S.running = null;
    // The entries page's filter must not point at a project that is gone.
    if (ui.pf === p.id) ui.pf = '';
    save(true);
    render();
    updBar();
    toast('Projekt gelöscht');
  });
}

// Removes matching items in place, keeping the order of the rest.
function removeWhere(list, matches) {
  let kept = 0;
  for (const item of list) if (!matches(item)) list[kept++] = item;
  list.length = kept;
}
