// The text the document is stored as. WebKit's local storage counts a text at one byte a character
// only while the engine holds it in Latin-1; a text put together from any piece holding a character
// beyond Latin-1 is held, and counted, at two bytes a character throughout, which halves the room of
// a large document over one "€". So the document is written in parts: the few parts with such
// characters get them as JSON \u escapes and are rebuilt from character codes, which the engine then
// holds in Latin-1. JSON.parse reads the same document back. Where the escapes would cost more than
// two bytes a character for the whole text, it is written as it is.

// Items of a long list written as one part.
const PART_ITEMS = 256;
const BEYOND_LATIN1 = /[^\u0000-\u00ff]/g;
// Whether the document last written held characters beyond Latin-1. Such characters seldom go again,
// so the next document is then written in parts at once; else it is first written in one piece,
// which is quicker where it turns out all Latin-1.
let beyondLatin1Seen = false;

// The same text as JSON.stringify(doc) of the plain-data object `doc`, or that text with the
// characters beyond Latin-1 escaped.
function storedForm(doc) {
  if (!beyondLatin1Seen) {
    const text = JSON.stringify(doc);
    if (text.search(BEYOND_LATIN1) === -1) return text;
  }
  const pieces = ['{'];
  let separator = '';
  for (const key of Object.keys(doc)) {
    const value = doc[key];
    if (Array.isArray(value) && value.length > PART_ITEMS) {
      pieces.push(separator + JSON.stringify(key) + ':[');
      for (let i = 0; i < value.length; i += PART_ITEMS) {
        pieces.push((i ? ',' : '') + JSON.stringify(value.slice(i, i + PART_ITEMS)).slice(1, -1));
      }
      pieces.push(']');
    } else {
      const json = JSON.stringify(value);
      // Left out, as JSON.stringify leaves out a member without a JSON value.
      if (json === undefined) continue;
      pieces.push(separator + JSON.stringify(key) + ':' + json);
    }
    separator = ',';
  }
  pieces.push('}');
  return leanestJoin(pieces);
}

function leanestJoin(pieces) {
  let length = 0;
  let beyond = 0;
  const counts = pieces.map((piece) => {
    length += piece.length;
    const found = piece.match(BEYOND_LATIN1);
    beyond += found ? found.length : 0;
    return found ? found.length : 0;
  });
  beyondLatin1Seen = beyond > 0;
  // An escape is six characters in place of one.
  if (beyond === 0 || 5 * beyond >= length) return pieces.join('');
  return pieces.map((piece, i) => (counts[i] ? inLatin1(escapedBeyondLatin1(piece)) : piece)).join('');
}

// Such characters can only stand in JSON strings, where an escape means the same.
function escapedBeyondLatin1(json) {
  return json.replace(BEYOND_LATIN1, (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
}

// The same Latin-1 text, made anew from its character codes: a text cut from one the engine holds
// at two bytes a character is held the same way.
function inLatin1(text) {
  const slices = [];
  for (let start = 0; start < text.length; start += 4096) {
    const codes = [];
    for (let i = start; i < Math.min(text.length, start + 4096); i++) codes.push(text.charCodeAt(i));
    slices.push(String.fromCharCode(...codes));
  }
  return slices.join('');
}
