// The per-user base folders of the XDG rules.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

// `value` (the variable's content, or null when unset) when it is an absolute path; otherwise
// `fallback` below `home`. The rules say to ignore a relative value, so the folder never depends
// on the working directory.
std::string xdgBaseFolder(const char* value, std::string_view home, std::string_view fallback);

}  // namespace kelbo
