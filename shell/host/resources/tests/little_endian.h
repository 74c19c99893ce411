// Reading little-endian numbers from the Windows file formats the tests inspect.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

namespace kelbo::test_support {

// Throws std::out_of_range when the number does not lie wholly inside `bytes`.
inline std::uint32_t readLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at,
                                      std::size_t width) {
  if (at > bytes.size() || width > bytes.size() - at)
    throw std::out_of_range("read past the end of the data");
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

inline std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(readLittleEndian(bytes, at, 2));
}

inline std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return readLittleEndian(bytes, at, 4);
}

}  // namespace kelbo::test_support
