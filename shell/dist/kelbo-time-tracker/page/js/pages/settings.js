// The settings page: the timesheet's name and company, the VAT rate, the rounding step, and the way
// to the backup file and back.

const VAT_RATES = [19, 7, 0];
const ROUND_STEPS = [
  [0, 'Genau'],
  [5, '5 Min'],
  [15, '15 Min'],
  [30, '30 Min'],
];

function settingsHTML() {
  const st = S.settings;
  const row = (label, hint, control = '') => '<div class="srow"><div class="d">' + label + '<small>' + hint + '</small></div>' + control + '</div>';
  const card = (title, body) => '<div class="card"><div class="ch"><span class="k">' + title + '</span></div>' + body + '</div>';
  const vat = num(st.vat);
  const round = num(st.round);
  const vatOptions = VAT_RATES.map((v) => '<option value="' + v + '"' + (v === vat ? ' selected' : '') + '>' + v + ' %</option>').join('');
  const roundButtons = ROUND_STEPS.map(([v, label]) => '<button data-v="' + v + '"' + (v === round ? ' class="on"' : '') + '>' + label + '</button>').join('');
  return (
    '<div class="ph"><div class="t"><small>Kelbo Time Tracker · Version ' + VERSION + '</small><h1>einstellungen</h1></div></div>' +
    '<div class="set">' +
    card(
      'Stundenzettel',
      row('Dein Name', 'Steht als Mitarbeiter auf dem Stundenzettel', '<input id="sPerson" class="in" placeholder="Vor- und Nachname" value="' + esc(st.person) + '">') +
        row('Firma', 'Kopfzeile auf dem Stundenzettel', '<input id="sFirma" class="in" value="' + esc(st.firma) + '">') +
        row('MwSt.-Satz', 'Für Brutto in Auswertung und Zettel', '<select id="sVat" class="in" style="width:120px">' + vatOptions + '</select>'),
    ) +
    card(
      'Abrechnung',
      row('Rundung pro Eintrag', 'Jeder Eintrag wird auf diesen Takt aufgerundet') +
        '<div id="sRound" class="seg" style="margin:2px 0 10px">' + roundButtons + '</div>' +
        row(
          'Datensicherung',
          'Alle Projekte und Einträge als Datei sichern oder zurückholen',
          '<button id="bExp" class="btn">' + I.dl + 'Sichern</button><button id="bImp" class="btn ghost">Laden</button>',
        ),
    ) +
    card('Über', row('<b><span class="p">Kelbo</span> Time Tracker</b>', 'Version ' + VERSION + ' · Projekt-Zeiterfassung')) +
    '</div>' +
    '<input id="impFile" type="file" accept=".json,application/json" hidden>'
  );
}

// Text fields write what is typed, untrimmed, on every keystroke; the debounced save stores it once.
function bindIn(id, member) {
  const input = $('#' + id);
  input.oninput = input.onchange = () => {
    S.settings[member] = input.value;
    save();
  };
}

function bindSettings() {
  bindIn('sPerson', 'person');
  bindIn('sFirma', 'firma');
  const vat = $('#sVat');
  vat.onchange = () => {
    S.settings.vat = Number(vat.value);
    save();
    toast('MwSt. ' + vat.value + ' %');
  };
  for (const button of document.querySelectorAll('#sRound button')) {
    button.onclick = () => {
      const minutes = Number(button.dataset.v);
      S.settings.round = minutes;
      save();
      render();
      toast(minutes ? 'Rundung: ' + minutes + ' Minuten' : 'Minutengenau');
    };
  }
  $('#bExp').onclick = exportBackup;
  const file = $('#impFile');
  $('#bImp').onclick = () => file.click();
  file.onchange = () => importBackup(file);
}

function exportBackup() {
  saveFile('Kelbo Time Tracker Sicherung ' + dOf(Date.now()) + '.json', backupText(), 'application/json');
}

function importBackup(input) {
  const file = input.files[0];
  if (!file) return;
  const reading = file.text();
  // Emptied at once, so that choosing the same file again is a change and asks again.
  input.value = '';
  reading.then(
    (text) => {
      const backup = readBackup(text);
      if (!backup) {
        toast('Das ist keine Kelbo-Time-Tracker-Sicherung.', { kind: 'note' });
        return;
      }
      const counts = backup.projects.length + ' Projekte und ' + backup.entries.length + ' Einträge ersetzen die aktuellen Daten.';
      confirmBox('Sicherung laden?', counts, 'Laden', () => restoreBackup(backup));
    },
    () => {
      // unreadable file: nothing to do, the emptied input lets the user choose again
    },
  );
}

// Replaces records and the run, merges settings member by member; a run in progress ends without an entry.
// A backup that the store refuses is not loaded: the data before it stays, in the page and stored.
function restoreBackup(backup) {
  const before = { projects: S.projects, entries: S.entries, running: S.running, settings: S.settings, pf: ui.pf };
  S.projects = backup.projects;
  S.entries = backup.entries;
  S.running = backup.running || null;
  // Settings of another kind than an object would merge as junk members ("0", "1", …) and are skipped.
  if (isObject(backup.settings)) S.settings = mergeInto(mergeInto({}, S.settings), backup.settings);
  // The entries filter must not point at a project that is gone.
  if (ui.pf && !proj(ui.pf)) ui.pf = '';
  const refused = saveOrRefuse();
  if (refused) {
    ({ projects: S.projects, entries: S.entries, running: S.running, settings: S.settings, pf: ui.pf } = before);
    // Stores a change that was still waiting for its delayed write.
    save(true);
    const tooLarge = refused.name === 'QuotaExceededError';
    toast(
      tooLarge
        ? 'Sicherung nicht geladen: Sie ist zu groß für den Speicher dieses Programms. Die bisherigen Daten bleiben unverändert.'
        : 'Sicherung nicht geladen: Sie konnte nicht gespeichert werden. Die bisherigen Daten bleiben unverändert.',
      { kind: 'warning' },
    );
    return;
  }
  render();
  updBar();
  toast('Sicherung geladen');
}
