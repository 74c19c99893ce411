// The web view's own downloads, saved so that no file already there is replaced; the page that
// started one is told where it was saved, or why it was not.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace kelbo::gtk {

// `directory` must outlive `context`.
void saveDownloadsIn(WebKitWebContext* context, const std::string& directory);

}  // namespace kelbo::gtk
