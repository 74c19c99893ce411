// The dialog that adds an entry afterwards or corrects one. An end at or before the start means the
// next day, so equal times give a whole day.

function entryDialog(e) {
  if (!e && !usableProjects().length) {
    toast('Bitte zuerst ein Projekt anlegen.');
    projectDialog(null);
    return;
  }
  const now = Date.now();
  const start = e ? e.start : now - HOUR;
  const end = e ? e.end : now;
  const html =
    '<div class="hd">' + (e ? 'Eintrag bearbeiten' : 'Zeit nachtragen') + '</div><div class="bd">' +
    field('Projekt', '<select id="eP" class="in">' + projOptions(e ? e.pid : S.settings.lastPid || '', false) + '</select>') +
    field('Tätigkeit', '<input id="eN" class="in" type="text" value="' + esc(e ? e.note : '') + '" placeholder="Was wurde gemacht?">') +
    '<div class="three">' +
    field('Datum', '<input id="eD" class="in" type="date" value="' + dOf(start) + '">') +
    field('Von', '<input id="eF" class="in" type="time" value="' + tOf(start) + '">') +
    field('Bis', '<input id="eT" class="in" type="time" value="' + tOf(end) + '">') +
    '</div><div id="eInfo" class="muted"></div><div id="eE" class="err"></div></div>' +
    '<div class="ft"><button class="btn" data-x>Abbrechen</button><button id="eS" class="btn w">' + (e ? 'Speichern' : 'Hinzufügen') + '</button></div>';

  dialog(html, (ov, close) => {
    const info = $('#eInfo', ov);
    const showInfo = () => {
      const p = typedPeriod(ov);
      info.textContent = p ? 'Dauer: ' + hm(p.end - p.start) + ' h' + (dOf(p.end) !== dOf(p.start) ? ' (bis nächsten Tag)' : '') : '';
    };
    const doSave = () => {
      const pid = $('#eP', ov).value;
      const p = typedPeriod(ov);
      const error = $('#eE', ov);
      if (!pid) {
        error.textContent = 'Bitte ein Projekt wählen.';
        return;
      }
      if (!p) {
        error.textContent = 'Bitte Datum, Von und Bis ausfüllen.';
        return;
      }
      const note = $('#eN', ov).value.trim();
      if (e) Object.assign(e, { pid, note, start: p.start, end: p.end });
      else S.entries.push({ id: uid(), pid, note, start: p.start, end: p.end });
      save(true);
      close();
      render();
      toast(e ? 'Gespeichert' : 'Zeit nachgetragen');
    };
    $('[data-x]', ov).onclick = close;
    $('#eS', ov).onclick = doSave;
    $('#eN', ov).onkeydown = (event) => {
      if (event.key === 'Enter') doSave();
    };
    for (const id of ['#eD', '#eF', '#eT']) $(id, ov).oninput = showInfo;
    showInfo();
  });
}

// The period typed into the dialog, or null while a field is empty.
function typedPeriod(ov) {
  const date = $('#eD', ov).value;
  const from = $('#eF', ov).value;
  const to = $('#eT', ov).value;
  if (!date || !from || !to) return null;
  const [y, m, d] = date.split('-').map(Number);
  const at = (dayOffset, time) => {
    const [h, min] = time.split(':').map(Number);
    return new Date(y, m - 1, d + dayOffset, h, min).getTime();
  };
  const start = at(0, from);
  const sameDay = at(0, to);
  return { start, end: sameDay > start ? sameDay : at(1, to) };
}
