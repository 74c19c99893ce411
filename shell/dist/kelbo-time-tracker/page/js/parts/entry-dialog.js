// The dialog that adds an entry afterwards or corrects one. An end at or before the start means the
// next day, so equal times give a whole day. Date and times are plain text fields in the German
// forms: typed as a whole, with Tab from field to field, and no calendar that takes the keys.

function entryDialog(e) {
  if (!e && !usableProjects().length) {
    toast('Bitte zuerst ein Projekt anlegen.', { kind: 'note' });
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
    field('Datum', typedField('eD', dmy(start), 'TT.MM.JJJJ')) +
    field('Von', typedField('eF', tOf(start), 'HH:MM')) +
    field('Bis', typedField('eT', tOf(end), 'HH:MM')) +
    '</div><div id="eInfo" class="muted"></div><div id="eE" class="err"></div></div>' +
    '<div class="ft"><button class="btn" data-x>Abbrechen</button><button id="eS" class="btn w">' + (e ? 'Speichern' : 'Hinzufügen') + '</button></div>';

  dialog(html, (ov, close) => {
    const info = $('#eInfo', ov);
    const period = () => typedPeriod($('#eD', ov).value, $('#eF', ov).value, $('#eT', ov).value);
    const showInfo = () => {
      const p = period();
      info.textContent = p ? 'Dauer: ' + hm(p.end - p.start) + ' h' + (dOf(p.end) !== dOf(p.start) ? ' (bis nächsten Tag)' : '') : '';
    };
    const doSave = () => {
      const pid = $('#eP', ov).value;
      const p = period();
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
    for (const id of ['#eD', '#eF', '#eT']) {
      $(id, ov).oninput = showInfo;
      selectOnFirstClick($(id, ov));
    }
    // Leaving a field shows what was understood in the German form.
    $('#eD', ov).onchange = (event) => {
      const day = typedDay(event.target.value);
      if (day) event.target.value = dmy(new Date(day[0], day[1] - 1, day[2]));
    };
    for (const id of ['#eF', '#eT']) {
      $(id, ov).onchange = (event) => {
        const clock = typedClock(event.target.value);
        if (clock) event.target.value = tOf(new Date(2000, 0, 1, ...clock));
      };
    }
    showInfo();
  });
}

// A click into the field from elsewhere selects its whole text, as Tab does, so that typing replaces
// it; a click into the focused field places the caret. The text is selected in the click, once the
// button is up: a selection made on focus gives way to the caret the engine places for the same
// click. A drag over part of the text keeps its selection.
function selectOnFirstClick(input) {
  let fromElsewhere = false;
  input.onmousedown = () => {
    fromElsewhere = document.activeElement !== input;
  };
  input.onclick = () => {
    if (fromElsewhere && input.selectionStart === input.selectionEnd) input.select();
    fromElsewhere = false;
  };
}

function typedField(id, value, placeholder) {
  return '<input id="' + id + '" class="in" type="text" inputmode="numeric" autocomplete="off" value="' + value + '" placeholder="' + placeholder + '">';
}
