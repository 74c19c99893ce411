// The header of a PNG image, for tests that check pictures by their size.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kelbo::test_support {

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t colourType = 0;

  bool hasAlphaChannel() const { return (colourType & 4) != 0; }
};

// The image header (IHDR), or nothing when `bytes` does not begin like a PNG.
inline std::optional<PngHeader> readPngHeader(std::span<const std::uint8_t> bytes) {
  constexpr std::array<std::uint8_t, 16> start{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  if (bytes.size() < 26 || !std::ranges::equal(bytes.first(start.size()), start))
    return std::nullopt;
  const auto bigEndian = [bytes](std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
  };
  return PngHeader{.width = bigEndian(16), .height = bigEndian(20), .colourType = bytes[25]};
}

}  // namespace kelbo::test_support
