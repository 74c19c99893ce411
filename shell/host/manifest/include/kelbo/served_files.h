// The table of files the shell serves, compiled into the executable brotli-compressed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelbo {

struct ServedFile {
  std::string_view path;               // "/" and the path below the served tree
  std::span<const std::uint8_t> data;  // one brotli stream
};

class ServedFileTable {
 public:
  ServedFileTable() = default;
  // `entriesByPath` is sorted by path, each path once, and outlives the table; the generated table
  // is laid out that way at build time, so nothing is sorted here.
  explicit ServedFileTable(std::span<const ServedFile> entriesByPath) : entries_(entriesByPath) {}

  // Exact, case-sensitive path ("/kelbo-time-tracker/index.html") to a fresh copy of the plain
  // bytes; nothing when no entry has that path or its data is not one complete brotli stream.
  std::optional<std::vector<std::uint8_t>> lookup(std::string_view path) const;

  std::span<const ServedFile> entries() const { return entries_; }

 private:
  std::span<const ServedFile> entries_;
};

// The table generated from build/dist at build time.
ServedFileTable embeddedServedFiles();

}  // namespace kelbo
