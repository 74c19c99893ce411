// The one window of the program and the hook that creates it.
#pragma once

#include <optional>

#include "core/error.h"
#include "core/shell.h"
#include "core/window_settings.h"

namespace kelbo {

// The main window's settings; its navigation rule sends outside addresses through `app`.
WindowSettings mainWindowSettings(Application& app);

// The setup hook: creates the main window, or returns why it could not.
std::optional<Error> setupMainWindow(Application& app);

}  // namespace kelbo
