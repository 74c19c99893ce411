// The text the document is stored as. WebKit's local storage counts a text at one byte a character
// only while the engine holds it in Latin-1, and a text put together from any piece held at two bytes
// a character is held that way throughout, whatever its characters: a note typed with an umlaut is
// such a piece, and one of them would halve the room of a large document. So the document is written
// in parts, each made anew in a form the engine holds in Latin-1, with characters beyond Latin-1 as
// JSON \u escapes; a part unchanged since the last write is taken over from then. JSON.parse reads
// the same document back. Where the escapes would cost more than two bytes a character for the whole
// text, it is written as it is.

// Items of a long list written as one part.
const PART_ITEMS = 256;
const BEYOND_LATIN1 = /[^\u0000-\u00ff]/g;
// The parts of the last text written in Latin-1, in order.
let latin1Parts = [];
const utf8Encoder = new TextEncoder();
const utf8Decoder = new TextDecoder();

// The same text as JSON.stringify(doc) of the plain-data object `doc`, or that text with the
// characters beyond Latin-1 escaped.
function storedForm(doc) {
  const parts = jsonParts(doc);
  // An escape is six characters in place of one.
  let plainLength = 0;
  let escapesCost = 0;
  const escaped = parts.map((part) => {
    const latin1 = escapedBeyondLatin1(part);
    plainLength += part.length;
    escapesCost += latin1.length - part.length;
    return latin1;
  });
  if (escapesCost >= plainLength && escapesCost > 0) {
    latin1Parts = [];
    return parts.join('');
  }
  latin1Parts = escaped.map((part, i) => (part === latin1Parts[i] ? latin1Parts[i] : inLatin1(part)));
  return latin1Parts.join('');
}

// The JSON of `doc` in parts: each member, and long lists in runs of PART_ITEMS items.
function jsonParts(doc) {
  const parts = ['{'];
  let separator = '';
  for (const key of Object.keys(doc)) {
    const value = doc[key];
    if (Array.isArray(value) && value.length > PART_ITEMS) {
      parts.push(separator + JSON.stringify(key) + ':[');
      for (let i = 0; i < value.length; i += PART_ITEMS) {
        parts.push((i ? ',' : '') + JSON.stringify(value.slice(i, i + PART_ITEMS)).slice(1, -1));
      }
      parts.push(']');
    } else {
      const json = JSON.stringify(value);
      // Left out, as JSON.stringify leaves out a member without a JSON value.
      if (json === undefined) continue;
      parts.push(separator + JSON.stringify(key) + ':' + json);
    }
    separator = ',';
  }
  parts.push('}');
  return parts;
}

// Such characters can only stand in JSON strings, where an escape means the same.
function escapedBeyondLatin1(json) {
  return json.replace(BEYOND_LATIN1, (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
}

// The same Latin-1 text, made anew: the engine's UTF-8 decoder gives a text of Latin-1 characters in
// Latin-1, however the text it was encoded from was held.
function inLatin1(text) {
  return utf8Decoder.decode(utf8Encoder.encode(text));
}
