// Driving the windows with the engine's WebDriver (WebKitWebDriver), for tests only.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "kelbo/manifest.h"

namespace kelbo::gtk {

// Allows automation on `context`; each session that asks for a web view gets `mainView()`, which
// must have been created as controlled by automation (nothing while there is no window yet).
void allowAutomation(WebKitWebContext* context, const ProductInfo& product,
                     std::function<WebKitWebView*()> mainView);

}  // namespace kelbo::gtk
