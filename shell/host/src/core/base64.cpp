/*
 * Encodes three bytes at a time into four characters, reserving the exact final length first.
 */
#include "core/base64.h"

#include <cstdint>

namespace kelbo {

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Each started group of three takes four characters: 4 bytes give 6 / 3 * 4 = 8.
std::size_t base64Length(std::size_t byteCount) { return (byteCount + 2) / 3 * 4; }

void appendBase64(std::string& out, std::string_view bytes) {
  out.reserve(out.size() + base64Length(bytes.size()));
  const auto byteAt = [&bytes](std::size_t i) -> std::uint32_t {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
  };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes count as zero: "M" gives 0x4D0000, whose first two indices are 19 and 16, so
    // "TQ==".
    const std::uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
    const std::size_t present = bytes.size() - i;
    out += alphabet[group >> 18 & 63];
    out += alphabet[group >> 12 & 63];
    out += present > 1 ? alphabet[group >> 6 & 63] : '=';
    out += present > 2 ? alphabet[group & 63] : '=';
  }
}

}  // namespace kelbo
