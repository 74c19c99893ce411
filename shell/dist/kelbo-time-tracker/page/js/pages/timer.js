// The timer page: project, note, live clock, Start/Stopp, today's key figures and today's entries.

function timerHTML() {
  const now = Date.now();
  const r = runningTimer();
  const sel = r ? r.pid : str(S.settings.lastPid);
  const [dayFrom, dayTo] = dayPeriod(now);
  const [weekFrom, weekTo] = weekPeriod(now);
  const today = new Date(now);
  const [monthFrom, monthTo] = monthPeriod(today.getFullYear(), today.getMonth());
  const projects = usableProjects();
  const todaysEntries = usableEntries()
    .filter((e) => e.start >= dayFrom)
    .sort((a, b) => b.start - a.start);

  let status = 'Leg zuerst unter „Projekte“ einen Kunden und ein Projekt an.';
  if (r) status = 'Läuft seit ' + tOf(r.start) + ' Uhr';
  else if (projects.length) status = 'Bereit. Projekt wählen und Start drücken.';

  return (
    '<div class="ph"><div class="t"><small>' + dayTitle(dOf(now)) + '</small><h1>timer</h1></div></div>' +
    '<div class="card timer"><div>' +
    '<div class="fields">' +
    field('Projekt', '<select id="tProj" class="in"' + (r ? ' disabled' : '') + '>' + projOptions(sel) + '</select>') +
    field('Was machst du gerade?', '<input id="tNote" class="in" placeholder="z. B. Schnitt Imagefilm, Dreh, Abstimmung …" value="' + esc(r ? r.note : '') + '">') +
    '</div>' +
    '<div id="clock" class="clock ' + (r ? 'run">' + hms(now - r.start) : 'idle">00:00:00') + '</div>' +
    '<div id="tsub" class="tsub">' + status + '</div>' +
    '</div><div class="tright">' +
    '<div id="tMoney" class="money"></div>' +
    (r
      ? '<button id="tBtn" class="mbtn stop">' + I.stop + 'Stopp</button><button id="tCancel" class="btn ghost">Verwerfen</button>'
      : '<button id="tBtn" class="mbtn">' + I.play + 'Start</button><button id="tAdd" class="btn ghost">' + I.plus + 'Zeit nachtragen</button>') +
    '</div></div>' +
    '<div class="grid kpis" style="margin-top:14px">' +
    periodKpi('Heute', liveList(dayFrom, dayTo), 'kToday') +
    periodKpi('Diese Woche', liveList(weekFrom, weekTo), 'kWeek') +
    periodKpi(MON[today.getMonth()], liveList(monthFrom, monthTo), 'kMonth') +
    kpi('Projekte aktiv', projects.filter((p) => !p.archived).length, projects.length + ' gesamt') +
    '</div>' +
    '<div class="card" style="margin-top:14px">' +
    '<div class="ch"><span class="k">Heute erfasst</span><span class="r"><button class="btn ghost" data-go="eintraege">Alle Einträge</button></span></div>' +
    (todaysEntries.length ? todaysEntries.map(rowHTML).join('') : '<div class="empty">Heute noch nichts erfasst.</div>') +
    '</div>'
  );
}

function periodKpi(label, list, id) {
  return kpi(label, hm(sum(list, dur)) + ' h', eurCents(netCents(list)) + ' netto', id);
}

function startTimer() {
  const select = $('#tProj');
  const pid = select ? select.value : '';
  if (!pid || !proj(pid)) {
    toast('Bitte zuerst ein Projekt anlegen und wählen.', { kind: 'note' });
    if (!usableProjects().length) projectDialog(null);
    return;
  }
  const note = $('#tNote');
  S.running = { pid, note: note ? note.value : '', start: Date.now() };
  S.settings.lastPid = pid;
  save(true);
  render();
  updBar();
}

function discardRun() {
  const r = runningTimer();
  if (!r) return;
  confirmBox('Laufende Zeit verwerfen?', 'Die Zeit seit ' + tOf(r.start) + ' Uhr wird nicht gespeichert.', 'Verwerfen', () => {
    S.running = null;
    save();
    render();
    updBar();
  });
}

function bindTimer() {
  bindEntryRows();
  $('#tBtn').onclick = () => (runningTimer() ? stopTimer() : startTimer());
  const note = $('#tNote');
  note.oninput = () => {
    const r = runningTimer();
    if (!r) return;
    r.note = note.value;
    save();
  };
  note.onkeydown = (e) => {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    if (runningTimer()) note.blur();
    else startTimer();
  };
  const cancel = $('#tCancel');
  if (cancel) cancel.onclick = discardRun;
  const add = $('#tAdd');
  if (add) add.onclick = () => entryDialog(null);
}
