// What the main window does with an address its page is about to navigate to.
#pragma once

#include <string_view>

namespace kelbo {

enum class NavigationDecision {
  allow,
  // Hand the address to the desktop's default application for it; the page stays where it is.
  openOutside,
};

// `ownScheme` is the scheme the shell serves its files under.
NavigationDecision decideNavigation(std::string_view address, std::string_view ownScheme);

}  // namespace kelbo
