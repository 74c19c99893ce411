/*
 * Parses a version resource into a tree of blocks by recursion: each block reads its own header,
 * key and value, then its children until its stated length is used up. Values are copied out as
 * raw bytes and decoded only when text() is called.
 */
#include "version_info.h"

#include <algorithm>
#include <stdexcept>

#include "little_endian.h"

namespace kelbo::test_support {

namespace {

// Offsets are relative to the start of the resource, which the blocks align to 4 bytes.
constexpr std::size_t alignedTo4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

std::u16string fromUtf16(std::span<const std::uint8_t> bytes) {
  std::u16string text;
  // Takes whole pairs of bytes; an odd last byte is left out.
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
    text += static_cast<char16_t>(read16(bytes, at));
  return text;
}

// A block: length, value length (in characters for text), type, zero-terminated UTF-16 key,
// padding, value, padding, child blocks up to the length.
VersionBlock readBlock(std::span<const std::uint8_t> resource, std::size_t start) {
  const std::size_t end = start + read16(resource, start);
  const std::size_t valueLength = read16(resource, start + 2);
  VersionBlock block;
  block.isText = read16(resource, start + 4) == 1;
  // The key starts after three 16-bit fields. If its closing zero is missing, read16 throws at the
  // end of the resource.
  std::size_t at = start + 6;
  while (read16(resource, at) != 0) at += 2;
  block.key = fromUtf16(resource.subspan(start + 6, at - (start + 6)));
  // Skips the closing zero and the padding. For VS_VERSION_INFO at offset 0, the zero is at 36 and
  // the value starts at 40.
  at = alignedTo4(at + 2);
  const std::size_t valueSize = block.isText ? valueLength * 2 : valueLength;
  if (end > resource.size() || at + valueSize > end)
    throw std::runtime_error("version block cut short");
  block.value.assign(resource.begin() + at, resource.begin() + at + valueSize);
  at = alignedTo4(at + valueSize);
  while (at < end) {
    const std::size_t childLength = read16(resource, at);
    // A zero length would leave `at` in place and repeat this child forever.
    if (childLength == 0) throw std::runtime_error("empty version block");
    block.children.push_back(readBlock(resource, at));
    at = alignedTo4(at + childLength);
  }
  return block;
}

}  // namespace

const VersionBlock* VersionBlock::child(std::u16string_view childKey) const {
  const auto found = std::ranges::find(children, childKey, &VersionBlock::key);
  // Points into `children`, so it is valid only while this block lives unchanged.
  return found == children.end() ? nullptr : &*found;
}

std::u16string VersionBlock::text() const {
  std::u16string decoded = fromUtf16(value);
  while (!decoded.empty() && decoded.back() == u'\0') decoded.pop_back();
  return decoded;
}

VersionBlock readVersionInfo(std::span<const std::uint8_t> resource) {
  return readBlock(resource, 0);
}

}  // namespace kelbo::test_support
