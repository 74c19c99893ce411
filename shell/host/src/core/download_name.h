// File names for downloads that never replace a file already there.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

// The name for the `attempt`-th try: the suggested name itself first, then with " (1)", " (2)" …
// before its extension. An empty suggestion becomes "download".
std::string downloadFileName(std::string_view suggested, unsigned attempt);

}  // namespace kelbo
