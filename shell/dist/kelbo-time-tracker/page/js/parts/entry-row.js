// The entry row of the timer and entries pages: its markup and what its three buttons do.

function rowHTML(e) {
  const p = shownProject(e.pid);
  const id = esc(e.id);
  const note = str(e.note);
  const none = '<span class="muted">—</span>';
  return (
    '<div class="row" data-id="' + id + '">' +
    '<div class="tm">' + tOf(e.start) + ' – ' + tOf(e.end) + '</div>' +
    '<div class="pj"><b><span class="dot" style="background:' + esc(colorOf(p.color || COLORS[0])) + '"></span>' + esc(p.name) + '</b>' +
    '<small>' + esc(clientLabel(p)) + '</small></div>' +
    '<div class="nt">' + (note ? esc(note) : none) + '</div>' +
    '<div class="du">' + hm(dur(e)) + ' h</div>' +
    '<div class="am">' + (hasRate(p) ? eurCents(netCents([e])) : none) + '</div>' +
    '<div class="ac">' +
    '<button class="ib" data-again="' + id + '" title="Mit diesem Projekt weitermachen">' + I.again + '</button>' +
    '<button class="ib" data-edit="' + id + '" title="Bearbeiten">' + I.edit + '</button>' +
    '<button class="ib del" data-del="' + id + '" title="Löschen">' + I.del + '</button>' +
    '</div></div>'
  );
}

function entryById(id) {
  return usableEntries().find((e) => e.id === id);
}

function deleteEntry(e) {
  const text = str(shownProject(e.pid).name) + ' · ' + hm(dur(e)) + ' h';
  confirmBox('Eintrag löschen?', text, 'Löschen', () => {
    const at = S.entries.indexOf(e);
    if (at >= 0) S.entries.splice(at, 1);
    save();
    render();
    toast('Eintrag gelöscht');
  });
}

// Starts a run with the entry's project and note; a run in progress is kept or dropped without a word.
function continueWith(e) {
  if (runningTimer()) stopTimer(true);
  S.running = { pid: e.pid, note: e.note, start: Date.now() };
  save();
  go('timer');
  updBar();
  toast('Timer läuft');
}

// Wires the buttons of every row on the page.
function bindEntryRows() {
  const actions = [
    ['edit', entryDialog],
    ['del', deleteEntry],
    ['again', continueWith],
  ];
  for (const [name, action] of actions) {
    for (const button of document.querySelectorAll('#main [data-' + name + ']')) {
      button.onclick = () => {
        const e = entryById(button.dataset[name]);
        if (e) action(e);
      };
    }
  }
}
