#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelbo {

// The media type of a served file: recognised from its first bytes where they are unmistakable,
// else from the extension of its path, else "application/octet-stream".
std::string_view contentTypeOf(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace kelbo
