// Case-blind comparison of ASCII text, the way schemes and HTML tag names compare.
#pragma once

#include <string_view>

namespace kelbo {

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kelbo
