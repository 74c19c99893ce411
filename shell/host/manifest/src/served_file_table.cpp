/*
 * Finds a path by binary search in the sorted entries and decompresses the data of an exact match
 * anew on each call.
 */
#include <algorithm>

#include "brotli_stream.h"
#include "kelbo/served_files.h"

namespace kelbo {

std::optional<std::vector<std::uint8_t>> ServedFileTable::lookup(std::string_view path) const {
  const auto entry = std::ranges::lower_bound(entries_, path, {}, &ServedFile::path);
  if (entry == entries_.end() || entry->path != path) return std::nullopt;
  return decompressBrotliStream(entry->data);
}

}  // namespace kelbo
