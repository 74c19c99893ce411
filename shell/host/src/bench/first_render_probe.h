// Document-start scripts of the benchmarks: one notices the time tracker's first render, one
// gives it stored data.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

// Once the page's main area holds its first page and a frame has been painted, runs
// `reportStatement` with `report` bound to "first-render <ms since the Unix epoch> splash|page",
// the last word telling whether the welcome splash covers the page.
std::string firstRenderProbe(std::string_view reportStatement);

// Stores `storedDocument` as the time tracker's data unless data is stored already: the first
// start with it seeds the data folder, later starts read it from there.
std::string seedScript(std::string_view storedDocument);

}  // namespace kelbo
