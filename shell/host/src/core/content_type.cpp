/*
 * Names a file's media type by the first of three tests that answers: the byte signatures, then a
 * look for an HTML opening, then the path's extension. Content outranks the name, so PNG bytes
 * served as "a.txt" still come out as image/png.
 */
#include "core/content_type.h"

#include <array>

#include "core/ascii_case.h"
#include "core/media_types.h"

namespace kelbo {

namespace {

struct Signature {
  std::string_view leadingBytes;
  std::size_t offset;
  std::string_view type;
};

// Formats whose first bytes cannot be anything else.
constexpr std::array<Signature, 10> signatures{{
    {"\x89PNG\r\n\x1a\n", 0, "image/png"},
    {"\xFF\xD8\xFF", 0, "image/jpeg"},
    {"GIF87a", 0, "image/gif"},
    {"GIF89a", 0, "image/gif"},
    {"WEBP", 8, "image/webp"},
    {"wOFF", 0, "font/woff"},
    {"wOF2", 0, "font/woff2"},
    {"%PDF-", 0, "application/pdf"},
    {std::string_view("\0\0\1\0", 4), 0, "image/x-icon"},
    {std::string_view("\0asm", 4), 0, "application/wasm"},
}};

std::string_view asText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Skips a UTF-8 byte order mark and then leading white space before comparing. A page that opens
// with an HTML comment does not match and is left to its extension.
bool looksLikeHtml(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto start = text.find_first_not_of(" \t\r\n\f");
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  const auto startsWith = [text](std::string_view prefix) {
    return equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
  };
  return startsWith("<!doctype html") || startsWith("<html");
}

}  // namespace

std::string_view contentTypeOf(std::string_view path, std::span<const std::uint8_t> bytes) {
  const std::string_view text = asText(bytes);
  for (const Signature& signature : signatures) {
    // The length test has to come first: substr throws when its offset lies past the end, as
    // offset 8 does in a 5-byte file.
    if (text.size() >= signature.offset + signature.leadingBytes.size() &&
        text.substr(signature.offset, signature.leadingBytes.size()) == signature.leadingBytes)
      return signature.type;
  }
  if (looksLikeHtml(text)) return "text/html";

  return mediaTypeOfExtension(path).value_or("application/octet-stream");
}

}  // namespace kelbo
