// What the benchmarks measure with: the wall clock, and the median of a series.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace kelbo::bench {

// Milliseconds since the Unix epoch, the clock the pages report their times in.
inline long long epochMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

inline double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace kelbo::bench
