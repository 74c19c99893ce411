// The timer page: project, note, live clock, Start/Stopp, today's key figures and today's entries.

// A shorter run is dropped on stop.
const MIN_RUN = 30000;

function pTimer() {
  const now = Date.now();
  const r = runningTimer();
  const sel = r ? r.pid : str(S.settings.lastPid);
  const [dayFrom, dayTo] = dayPeriod(now);
  const [weekFrom, weekTo] = weekPeriod(now);
  const today = new Date(now);
  const [monthFrom, monthTo] = monthPeriod(today.getFullYear(), today.getMonth());
  const projects = allProjects();
  const todaysEntries = allEntries()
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
  return kpi(label, hm(sum(list, dur)) + ' h', eur(sum(list, amount)) + ' netto', id);
}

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
    '<div class="am">' + (num(p.rate) ? eur(amount(e)) : none) + '</div>' +
    '<div class="ac">' +
    '<button class="ib" data-again="' + id + '" title="Mit diesem Projekt weitermachen">' + I.again + '</button>' +
    '<button class="ib" data-edit="' + id + '" title="Bearbeiten">' + I.edit + '</button>' +
    '<button class="ib del" data-del="' + id + '" title="Löschen">' + I.del + '</button>' +
    '</div></div>'
  );
}

function startTimer() {
  const select = $('#tProj');
  const pid = select ? select.value : '';
  if (!pid || !proj(pid)) {
    toast('Bitte zuerst ein Projekt anlegen und wählen.');
    if (!allProjects().length) projectDialog(null);
    return;
  }
  const note = $('#tNote');
  S.running = { pid, note: note ? note.value : '', start: Date.now() };
  S.settings.lastPid = pid;
  save(true);
  render();
  updBar();
}

// `silent` callers show their own message and render themselves.
function stopTimer(silent) {
  const r = runningTimer();
  if (!r) return;
  const end = Date.now();
  const elapsed = end - r.start;
  const kept = elapsed >= MIN_RUN;
  if (kept) S.entries.push({ id: uid(), pid: r.pid, note: str(r.note).trim(), start: r.start, end });
  S.running = null;
  save(true);
  if (silent) return;
  toast(kept ? 'Gespeichert · ' + hm(elapsed) + ' h' : 'Unter 30 Sekunden – nicht gespeichert');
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

binders.push(() => {
  const button = $('#tBtn');
  if (button) button.onclick = () => (runningTimer() ? stopTimer() : startTimer());
  const note = $('#tNote');
  if (note) {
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
  }
  const cancel = $('#tCancel');
  if (cancel) cancel.onclick = discardRun;
  const add = $('#tAdd');
  if (add) add.onclick = () => entryDialog(null);
});
