// A document-start script that notices the time tracker's first render.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

// Once the page's main area holds its first page and a frame has been painted, runs
// `reportStatement` with `time` bound to that moment in milliseconds since the Unix epoch.
std::string firstRenderProbe(std::string_view reportStatement);

}  // namespace kelbo
