// The buttons of the program's dialogs, for the test support that reads and presses them.
#pragma once

#include <gtk/gtk.h>

#include <vector>

namespace kelbo::testkit {

// The buttons inside `widget`, in the order of its children.
std::vector<GtkButton*> buttonsIn(GtkWidget* widget);

}  // namespace kelbo::testkit
