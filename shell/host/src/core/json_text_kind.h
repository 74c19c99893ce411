// What kind of JSON value a stored text holds, judged in one pass over pieces of the text, without
// building the value or holding the text whole: a document of millions of characters costs the
// start only milliseconds.
#pragma once

#include <functional>
#include <string_view>

namespace kelbo {

enum class JsonTextKind { notJson, object, otherValue };

// Gives the next piece of a text, UTF-16 code units; an empty one at its end.
using TextPieces = std::function<std::u16string_view()>;

// The kind of the text that `nextPiece` gives, as JavaScript's JSON.parse reads it: an escaped
// lone surrogate ("\ud800") is JSON, as JSON.stringify writes one for it. A lone surrogate that is
// not escaped makes the text no JSON: JSON.stringify never writes one, so it can only be damage.
JsonTextKind jsonTextKind(const TextPieces& nextPiece);

}  // namespace kelbo
