// What every benchmark on a display starts and ends with: a display to run on and a work folder
// of its own that is gone afterwards, whatever happened.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace kelbo::bench {

// Runs `body` with a fresh folder below /tmp named after `benchmark`; returns the exit status:
// 2 without a display, 1 when `body` throws (its message on standard error), else 0.
int runOnDisplay(const std::string& benchmark,
                 const std::function<void(const std::filesystem::path& work)>& body);

}  // namespace kelbo::bench
