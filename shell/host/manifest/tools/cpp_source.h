// Pieces of the C++ sources that the build-time generators write.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace kelbo {

// `text` as a C++ string literal, quotes included.
std::string cppStringLiteral(std::string_view text);

// A definition `constexpr std::array<std::uint8_t, N> name{...};` (N may be 0).
void writeByteArray(std::ostream& out, std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace kelbo
