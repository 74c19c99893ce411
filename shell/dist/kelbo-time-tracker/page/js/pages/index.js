// The page table: each page's markup builder and the wiring of its controls, which render and
// bindPage look up by the current view. Navigation order; the position is also the shortcut digit.
const PAGES = {
  timer: { html: timerHTML, bind: bindTimer },
  eintraege: { html: entriesHTML, bind: bindEntries },
  projekte: { html: projectsHTML, bind: bindProjects },
  auswertung: { html: reportHTML, bind: bindReport },
  einstellungen: { html: settingsHTML, bind: bindSettings },
};
const PAGE_KEYS = Object.keys(PAGES);
