// Standard base64 (the alphabet with "+" and "/", "=" padding), for bytes that travel as text.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

std::size_t base64Length(std::size_t byteCount);
// Appends the encoding of `bytes` to `out`.
void appendBase64(std::string& out, std::string_view bytes);

}  // namespace kelbo
