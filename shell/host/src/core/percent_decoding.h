#pragma once

#include <string>
#include <string_view>

namespace kelbo {

// Turns every "%XX" (two hex digits, either case) into its byte; any other "%" stays as it is.
std::string percentDecode(std::string_view text);

}  // namespace kelbo
