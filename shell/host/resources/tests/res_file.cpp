#include "res_file.h"

#include <stdexcept>

#include "little_endian.h"

namespace kelbo::test_support {

namespace {

constexpr std::size_t alignedTo4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Types and names are either 0xFFFF and an ordinal, or text, which the resources here never use.
std::uint16_t readOrdinal(std::span<const std::uint8_t> file, std::size_t at) {
  if (read16(file, at) != 0xffff) throw std::runtime_error("resource named by text");
  return read16(file, at + 2);
}

}  // namespace

std::vector<Resource> readResFile(std::span<const std::uint8_t> file) {
  std::vector<Resource> resources;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::uint32_t dataSize = read32(file, at);
    const std::uint32_t headerSize = read32(file, at + 4);
    // The header: type, name, data version, memory flags, language, version, characteristics.
    const std::uint16_t type = readOrdinal(file, at + 8);
    const std::uint16_t id = readOrdinal(file, at + 12);
    const std::uint16_t language = read16(file, at + 22);
    const std::size_t dataAt = at + headerSize;
    if (dataAt > file.size() || dataSize > file.size() - dataAt)
      throw std::runtime_error("resource cut short");
    if (type != 0) {
      resources.push_back(
          {type, id, language, {file.begin() + dataAt, file.begin() + dataAt + dataSize}});
    }
    at = alignedTo4(dataAt + dataSize);
  }
  return resources;
}

}  // namespace kelbo::test_support
