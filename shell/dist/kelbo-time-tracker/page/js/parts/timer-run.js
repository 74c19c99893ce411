// Ending the run in progress, from the timer page, the Space key or a row's continue button.

// A shorter run is dropped on stop.
const MIN_RUN = 30000;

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
  if (kept) toast('Gespeichert · ' + hm(elapsed) + ' h');
  else toast('Unter 30 Sekunden – nicht gespeichert', { kind: 'note' });
  render();
  updBar();
}
