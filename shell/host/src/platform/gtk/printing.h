// The paper the page's printing starts from.
#pragma once

#include <webkit2/webkit2.h>

namespace kelbo::gtk {

// Every print of `view` starts on A4 portrait with the margins of the page's print rules, whatever
// the machine's default paper; the print dialog still lets the user change them.
void printOnA4(WebKitWebView* view);

}  // namespace kelbo::gtk
