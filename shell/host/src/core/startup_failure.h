// The end of a start-up that cannot go on.
#pragma once

#include <string_view>

namespace kelbo {

// Writes `message` to standard error and aborts: no clean-up, no exit handlers.
[[noreturn]] void abortStartup(std::string_view message);

}  // namespace kelbo
