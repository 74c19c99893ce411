// What kind of JSON value a stored text holds, judged in one pass without building the value, so
// that a document of millions of characters costs the start only a few milliseconds.
#pragma once

#include <string_view>

namespace kelbo {

enum class JsonTextKind { notJson, object, otherValue };

// The kind of `text` (UTF-16 code units) as JavaScript's JSON.parse reads it: an escaped lone
// surrogate ("\ud800") is JSON, as JSON.stringify writes one for it. A lone surrogate that is not
// escaped makes the text no JSON: JSON.stringify never writes one, so it can only be damage.
JsonTextKind jsonTextKind(std::u16string_view text);

}  // namespace kelbo
