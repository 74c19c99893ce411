// The version information resource (VS_VERSIONINFO) as a tree of keyed blocks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelbo::test_support {

struct VersionBlock {
  std::u16string key;
  bool isText = false;              // the value is UTF-16 text, not binary
  std::vector<std::uint8_t> value;  // as stored
  std::vector<VersionBlock> children;

  const VersionBlock* child(std::u16string_view childKey) const;
  // A text value without its terminating zeros.
  std::u16string text() const;
};

// Throws std::runtime_error or std::out_of_range on damaged data.
VersionBlock readVersionInfo(std::span<const std::uint8_t> resource);

}  // namespace kelbo::test_support
