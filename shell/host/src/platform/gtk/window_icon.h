// The window's icon in the sizes that window managers, task switchers and docks pick from.
#pragma once

#include <gtk/gtk.h>

#include <array>

#include "kelbo/manifest.h"

namespace kelbo::gtk {

// Edge lengths in pixels, smallest first. Together they fit into the window's _NET_WM_ICON
// property; the program's own 512 px picture alone does not, and GDK then leaves it out.
inline constexpr std::array windowIconSizes{16, 24, 32, 48, 64, 128, 256};

// Sets `icon`, scaled to each of windowIconSizes, as the icons of `window`.
void setWindowIcon(GtkWindow* window, const Icon& icon);

}  // namespace kelbo::gtk
