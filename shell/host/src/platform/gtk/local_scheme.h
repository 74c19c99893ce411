// The local file scheme: `<scheme>://localhost/…` answered from the served-file table.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "kelbo/served_files.h"

namespace kelbo::gtk {

// `files` must outlive `context`'s use of the scheme.
void registerLocalScheme(WebKitWebContext* context, std::string_view scheme,
                         const ServedFileTable& files);

}  // namespace kelbo::gtk
