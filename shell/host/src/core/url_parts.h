// The parts of an absolute address as the web view writes it (scheme and host in lower case,
// no default port), as far as the shell's rules need them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelbo {

struct UrlParts {
  std::string_view scheme;
  // Nothing when the address has no authority ("mailto:x", "about:blank") or an empty one
  // ("file:///x").
  std::optional<std::string_view> host;
  std::string_view port;  // empty when none is written
};

// Nothing when the address does not start with a scheme.
std::optional<UrlParts> splitUrl(std::string_view address);

// "scheme://host[:port]", or "null" for an address without a host (an opaque origin).
std::string originOf(std::string_view address);

}  // namespace kelbo
