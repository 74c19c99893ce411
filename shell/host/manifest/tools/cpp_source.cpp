/*
 * Turns text into an escaped, printable ASCII string literal and bytes into an array definition,
 * both as C++ source.
 */
#include "cpp_source.h"

#include <cstdio>

namespace kelbo {

std::string cppStringLiteral(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      // Octal escapes take at most three digits, so a following digit cannot join them.
      char escape[5];
      // Byte 0xC3 becomes \303; the five characters hold the backslash, three digits and the
      // closing zero.
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      literal += escape;
    } else {
      literal += c;
    }
  }
  return literal + '"';
}

void writeByteArray(std::ostream& out, std::string_view name, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t bytesPerLine = 24;
  out << "constexpr std::array<std::uint8_t, " << bytes.size() << "> " << name << "{";
  // Starts a new line before values 0, 24, 48 and so on. C++ allows the comma after the last
  // value.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << (i % bytesPerLine == 0 ? "\n    " : "") << static_cast<unsigned>(bytes[i]) << ',';
  }
  out << "\n};\n";
}

}  // namespace kelbo
