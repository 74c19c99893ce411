// The table of files the shell serves, compiled into the executable brotli-compressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelbo {

class ServedFileTable {
 public:
  // Exact, case-sensitive path ("/kelbo-time-tracker/index.html") to a fresh copy of the plain bytes;
  // nothing when no entry has that path or its data is not one complete brotli stream.
  std::optional<std::vector<std::uint8_t>> lookup(std::string_view path) const;
  // (representation and construction are the implementation's)
};

// The table generated from build/dist at build time.
ServedFileTable embeddedServedFiles();

}  // namespace kelbo
