// A stored document of ten years of freelance work that ends at a given instant: about 25,000
// entries on 60 projects (the older ones archived) and a timer running since 45 minutes.
// The same seed always gives the same document.

import { fileURLToPath } from 'node:url';

const COLORS = ['#B49CE0', '#7CC4FF', '#86EFAC', '#FBBF24', '#FCA5A5', '#F0ABFC', '#67E8F9', '#FDBA74'];
const CLIENTS = ['', 'Musterkunde GmbH', 'Ärztehaus Nord', 'Bäckerei Schulz', 'Zeitwerk AG', 'Ohne Kunde', 'Kanzlei Ostrowski',
  'Stadtwerke Ulm', 'Nordlicht Film', 'Pixelwald', 'Café Übersee', 'Agentur Blau', 'Verlag am See', 'Holzbau Reimer', 'Kita Sonnenschein'];
const NOTES = ['', 'Schnitt', 'Dreh', 'Abstimmung', 'Konzept', 'Farbkorrektur', 'Ton', 'Rechnung & Angebot', 'Telefonat', 'Review'];
const PROJECTS = 60;
const ARCHIVED = 12;

// Small deterministic generator (mulberry32).
function random(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let x = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    x = (x + Math.imul(x ^ (x >>> 7), 61 | x)) ^ x;
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}

export function tenYearDoc(now = Date.now(), seed = 4) {
  const rnd = random(seed);
  const pick = (list) => list[Math.floor(rnd() * list.length)];
  const id = (t) => t.toString(36) + rnd().toString(36).slice(2, 8);
  const first = new Date(now);
  first.setFullYear(first.getFullYear() - 10);

  const projects = Array.from({ length: PROJECTS }, (_, i) => ({
    id: id(first.getTime() + i),
    kunde: CLIENTS[i % CLIENTS.length],
    name: 'Projekt ' + (i + 1) + ' ' + pick(['Imagefilm', 'Relaunch', 'Kampagne', 'Wartung', 'Messe']),
    rate: i % 7 === 0 ? 0 : 60 + (i % 9) * 7.5,
    archived: i < ARCHIVED,
    color: COLORS[i % COLORS.length],
    created: first.getTime() + i,
  }));
  // Archived projects were worked on in the first years only.
  const archivedUntil = first.getTime() + 4 * 365 * 86400000;

  const entries = [];
  for (const day = new Date(first.getFullYear(), first.getMonth(), first.getDate()); day.getTime() < now; day.setDate(day.getDate() + 1)) {
    if (day.getDay() === 0 || day.getDay() === 6) continue;
    let start = new Date(day.getFullYear(), day.getMonth(), day.getDate(), 8).getTime();
    const count = 7 + Math.floor(rnd() * 6);
    for (let n = 0; n < count; n++) {
      start += Math.floor(rnd() * 10) * 60000;
      const end = start + (15 + Math.floor(rnd() * 46)) * 60000 + Math.floor(rnd() * 60000);
      if (end > now) break;
      const p = start < archivedUntil ? pick(projects) : projects[ARCHIVED + Math.floor(rnd() * (PROJECTS - ARCHIVED))];
      entries.push({ id: id(start), pid: p.id, note: pick(NOTES), start, end });
      start = end;
    }
  }

  const running = { pid: projects[PROJECTS - 1].id, note: 'Schnitt', start: now - 45 * 60000 };
  return {
    v: 1,
    projects,
    entries,
    running,
    settings: {
      person: 'Alex Beispiel',
      firma: 'Quorvane UG (haftungsbeschränkt)',
      round: 15,
      vat: 19,
      view: 'timer',
      welcomed: true,
      lastPid: running.pid,
    },
  };
}

// Run directly, it prints the document ending now, for benchmarks outside node; with --at-rest it
// holds no running timer.
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const doc = tenYearDoc();
  if (process.argv.includes('--at-rest')) doc.running = null;
  process.stdout.write(JSON.stringify(doc));
}
