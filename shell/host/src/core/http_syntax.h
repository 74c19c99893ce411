// What HTTP allows in a method or header line, checked before anything goes on the wire.
#pragma once

#include <string_view>

namespace kelbo {

// A method or header name: one or more token characters.
bool isHttpToken(std::string_view text);
// A header value that stays on its line: printable ASCII, space and tab only.
bool isPrintableAsciiOrTab(std::string_view text);

}  // namespace kelbo
