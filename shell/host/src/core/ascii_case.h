// Case-blind comparison of ASCII text, the way schemes and HTML tag names compare.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Only the letters A to Z change; every other byte stays as it is.
std::string asciiLowerCase(std::string_view text);

}  // namespace kelbo
