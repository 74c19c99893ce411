// The resources of a compiled resource file (.res), as the resource compiler writes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelbo::test_support {

struct Resource {
  std::uint16_t type = 0;  // ordinal type: 3 icon, 14 icon group, 16 version, 24 manifest
  std::uint16_t id = 0;
  std::uint16_t language = 0;
  std::vector<std::uint8_t> data;
};

// Every resource but the empty one that opens the file; throws on resources named by text and on
// damaged files.
std::vector<Resource> readResFile(std::span<const std::uint8_t> file);

}  // namespace kelbo::test_support
