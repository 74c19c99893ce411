/*
 * Tests each character against explicit ASCII ranges, so the result does not depend on the locale.
 * An empty text fails as a token but passes as a header value.
 */
#include "core/http_syntax.h"

#include <algorithm>

namespace kelbo {

bool isHttpToken(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

bool isPrintableAsciiOrTab(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
}

}  // namespace kelbo
