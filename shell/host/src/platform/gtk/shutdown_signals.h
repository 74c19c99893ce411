// Ending the program from outside (logout, kill, Ctrl+C) without losing the page's last change.
#pragma once

#include <functional>

namespace kelbo::gtk {

// From now on, SIGTERM, SIGINT and SIGHUP run `closeWindows` in the main loop; a second of them
// ends the process at once.
void closeWindowsOnSignals(std::function<void()> closeWindows);

}  // namespace kelbo::gtk
