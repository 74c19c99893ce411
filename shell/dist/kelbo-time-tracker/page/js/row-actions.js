// What the three buttons of an entry row do, wherever rows are shown.

function entryById(id) {
  return allEntries().find((e) => e.id === id);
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

binders.push(() => {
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
});
