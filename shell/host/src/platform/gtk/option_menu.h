// The program's own menu for a page's select: WebKitGTK's would take option-group labels as markup.
#pragma once

#include <webkit2/webkit2.h>

namespace kelbo::gtk {

// From now on, every select of `view` opens the program's menu: group labels and options shown as
// plain text, the chosen option marked, arrow keys, Enter, Escape and type-ahead.
void showOwnOptionMenus(WebKitWebView* view);

}  // namespace kelbo::gtk
