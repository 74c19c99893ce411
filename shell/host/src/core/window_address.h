#pragma once

#include <string>
#include <string_view>

namespace kelbo {

// The address a window opens for its settings' `url`: the served path below `localOrigin`, where
// "index.html" stands for the root itself.
std::string windowAddress(std::string_view localOrigin, std::string_view url);

}  // namespace kelbo
