/*
 * Splits the address and keeps it in the window unless its scheme is http or https and its host is
 * not local; text that does not split as a URL is allowed too.
 */
#include "app/navigation_rule.h"

#include <algorithm>
#include <array>

#include "core/ascii_case.h"
#include "core/url_parts.h"

namespace kelbo {

namespace {

bool isLocalHost(std::string_view host) {
  // The leading dot matters: "app.localhost" is local, "notlocalhost" is not.
  return host == "localhost" || host.ends_with(".localhost");
}

}  // namespace

NavigationDecision decideNavigation(std::string_view address, std::string_view ownScheme) {
  const auto parts = splitUrl(address);
  if (!parts) return NavigationDecision::allow;

  constexpr std::array<std::string_view, 4> contentSchemes{"blob", "data", "about", "asset"};
  const auto isScheme = [&](std::string_view name) {
    return equalsIgnoringCase(parts->scheme, name);
  };
  // Tested before the host, so the shell's own pages stay inside whatever host they carry.
  if (std::ranges::any_of(contentSchemes, isScheme) || isScheme(ownScheme))
    return NavigationDecision::allow;
  if (!parts->host || isLocalHost(*parts->host)) return NavigationDecision::allow;
  if (isScheme("http") || isScheme("https")) return NavigationDecision::openOutside;
  return NavigationDecision::allow;
}

}  // namespace kelbo
