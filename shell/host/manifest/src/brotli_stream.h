// Decoding of one brotli stream (RFC 7932).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelbo {

// The plain bytes, or nothing unless `compressed` is exactly one complete stream: a damaged,
// truncated or over-long input is never decoded in part.
std::optional<std::vector<std::uint8_t>> decompressBrotliStream(
    std::span<const std::uint8_t> compressed);

}  // namespace kelbo
