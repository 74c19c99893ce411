/*
 * Describes the main window and creates it, with the desktop integration script set to run in the
 * main frame only and a rule that decides which addresses may load.
 */
#include "app/main_window.h"

#include "app/navigation_rule.h"
#include "kelbo/build_settings.h"
#include "kelbo/desktop_integration.h"

namespace kelbo {

namespace {

std::string desktopIntegrationScript() {
  const auto script = embeddedDesktopIntegrationScript();
  return {script.begin(), script.end()};
}

}  // namespace

// The navigation rule keeps a reference to `app`, which must therefore outlive every copy of the
// rule.
WindowSettings mainWindowSettings(Application& app) {
  return WindowSettings{
      .label = "main",
      .url = "index.html",
      .title = app.manifest().product.name,
      .inner_size = {1440, 900},
      .min_inner_size = {960, 600},
      .maximized = true,
      .background_color = {0x1C, 0x1C, 0x1E, 0xFF},
      .init_script = {{.source = desktopIntegrationScript(), .mainFrameOnly = true}},
      .navigation_rule =
          [&app](std::string_view address) {
            // An allowed address loads in the window; any other is passed to openUrl, and false
            // keeps the window where it is.
            if (decideNavigation(address, settings::localScheme) == NavigationDecision::allow)
              return true;
            // Whether the system's handler managed is not the page's concern: it stays either way.
            (void)app.openUrl(address);
            return false;
          },
  };
}

std::optional<Error> setupMainWindow(Application& app) {
  return app.createWindow(mainWindowSettings(app));
}

}  // namespace kelbo
