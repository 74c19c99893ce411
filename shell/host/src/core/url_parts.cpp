/*
 * Splits an address into scheme, host and port by searching for its separators, and joins them
 * again into an origin. splitUrl copies and decodes nothing: its parts are views into the caller's
 * text, which has to outlive them. originOf returns a string of its own.
 */
#include "core/url_parts.h"

#include <cctype>

namespace kelbo {

namespace {

bool isSchemeCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::optional<UrlParts> splitUrl(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(address[0])))
    return std::nullopt;
  UrlParts parts{.scheme = address.substr(0, colon), .host = std::nullopt, .port = {}};
  for (char c : parts.scheme) {
    if (!isSchemeCharacter(c)) return std::nullopt;
  }

  std::string_view rest = address.substr(colon + 1);
  if (!rest.starts_with("//")) return parts;
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // User information ends at the last "@"; what follows is the host and the port.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);

  std::string_view host = authority;
  // The colons inside an IPv6 address do not start a port, so the host runs to the closing bracket
  // and keeps both: "[::1]:8080" gives host "[::1]" and port "8080".
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    host = authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  // The host is a prefix of `authority`, so its length is the index of the character after it.
  if (host.size() < authority.size() && authority[host.size()] == ':')
    parts.port = authority.substr(host.size() + 1);
  if (!host.empty()) parts.host = host;
  return parts;
}

std::string originOf(std::string_view address) {
  const auto parts = splitUrl(address);
  if (!parts || !parts->host) return "null";
  std::string origin(parts->scheme);
  origin.append("://").append(*parts->host);
  if (!parts->port.empty()) origin.append(":").append(parts->port);
  return origin;
}

}  // namespace kelbo
