// A long list inside a card of the scrolling main area, of which only the blocks near the visible
// part exist as elements: the card's padding stands for the others, so the scroll bar spans the
// whole list and every block can be reached. Blocks are drawn as they come near, and a render keeps
// the place the user scrolled to. A block is one head and its rows; rows are one line each, so a
// block's height follows from its row count once one head and one row have been measured.

// Up to this many rows a list is drawn whole.
const LONG_LIST_ROWS = 500;
// How far beyond the visible part blocks are drawn, in pixels; the window moves once less than
// half of that is left on either side.
const LONG_LIST_MARGIN = 1600;
// The gap above every block but the first (the .day rule) and the card's own padding.
const BLOCK_GAP = 18;
const CARD_PADDING = 18;

// The long list being shown, or null. Measured sizes outlive it: the next list starts with them.
let longList = null;
const listSizes = { head: 44, row: 52, top: 160 };

// `blocks`: [{ rows, html() }]; `onDrawn` wires the drawn rows. Returns the card's markup.
function longListHTML(blocks, onDrawn) {
  const rows = blocks.reduce((n, b) => n + b.rows, 0);
  if (rows <= LONG_LIST_ROWS) {
    longList = null;
    return '<div class="card">' + blocks.map((b) => b.html()).join('') + '</div>';
  }
  longList = { blocks, onDrawn, from: 0, to: 0, tops: [] };
  layOut();
  const [from, to] = wanted(LONG_LIST_MARGIN);
  return '<div class="card" id="longList" style="' + paddingStyle(from, to) + '">' + drawnHTML(from, to) + '</div>';
}

// Each block's top within the list, from the measured sizes; one more entry for the list's end.
function layOut() {
  const tops = [0];
  longList.blocks.forEach((b, i) => tops.push(tops[i] + (i ? BLOCK_GAP : 0) + listSizes.head + b.rows * listSizes.row));
  longList.tops = tops;
}

// The blocks within `margin` pixels of the visible part of the main area.
function wanted(margin) {
  const main = $('#main');
  const { tops, blocks } = longList;
  const top = main.scrollTop - listSizes.top - margin;
  const bottom = main.scrollTop + main.clientHeight - listSizes.top + margin;
  let from = 0;
  while (from < blocks.length - 1 && tops[from + 1] <= top) from++;
  let to = from;
  while (to < blocks.length && tops[to] < bottom) to++;
  return [from, Math.max(to, from + 1)];
}

// A drawn block that is not the list's first keeps its gap, which the first child of the card
// otherwise loses, inside the padding.
function paddingStyle(from, to) {
  const { tops } = longList;
  const above = tops[from] + (from ? BLOCK_GAP : 0);
  const below = tops[tops.length - 1] - tops[to];
  return 'padding-top:' + (CARD_PADDING + above) + 'px;padding-bottom:' + (CARD_PADDING + below) + 'px';
}

function drawnHTML(from, to) {
  longList.from = from;
  longList.to = to;
  return longList.blocks.slice(from, to).map((b) => b.html()).join('');
}

// Called after the render that made the list, on scrolling and on resizing: measures what is
// drawn and moves the window of drawn blocks when the visible part comes near its edge.
function fitLongList() {
  const card = $('#longList');
  if (!longList || !card) return;
  const main = $('#main');
  const measured = measureList(card, main);
  const [needFrom, needTo] = wanted(LONG_LIST_MARGIN / 2);
  if (!measured && needFrom >= longList.from && needTo <= longList.to) return;
  // The block at the top of the visible part stays where it is on screen.
  const anchor = Math.min(Math.max(wanted(0)[0], longList.from), longList.to - 1);
  const before = card.children[anchor - longList.from];
  const shift = before ? before.getBoundingClientRect().top : null;
  const [from, to] = wanted(LONG_LIST_MARGIN);
  card.setAttribute('style', paddingStyle(from, to));
  card.innerHTML = drawnHTML(from, to);
  const after = card.children[anchor - from];
  if (shift !== null && after) main.scrollTop += after.getBoundingClientRect().top - shift;
  longList.onDrawn();
}

// Takes the sizes of a drawn head and row and the list's place in the main area; true when they
// differ from the ones the list was laid out with (first list, other font size or layout).
function measureList(card, main) {
  const head = card.querySelector('.dh');
  const row = card.querySelector('.row');
  if (!head || !row) return false;
  const top = card.getBoundingClientRect().top - main.getBoundingClientRect().top + main.scrollTop + card.clientTop + CARD_PADDING;
  const sizes = { head: head.getBoundingClientRect().height, row: row.getBoundingClientRect().height, top };
  const changed = ['head', 'row', 'top'].some((k) => Math.abs(sizes[k] - listSizes[k]) > 0.01);
  if (changed) {
    Object.assign(listSizes, sizes);
    layOut();
  }
  return changed;
}

function watchLongLists() {
  $('#main').addEventListener('scroll', fitLongList, { passive: true });
  window.addEventListener('resize', fitLongList);
}
