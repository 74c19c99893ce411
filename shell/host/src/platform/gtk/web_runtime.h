// WebKitGTK's helper processes, without which no web view can start, and the dialog that tells
// the user when they are missing.
#pragma once

#include <optional>
#include <string>

#include "core/error.h"
#include "core/host_environment.h"

namespace kelbo::gtk {

// Nothing when the web and network processes are installed in `directory`.
std::optional<Error> findWebRuntime(const std::string& directory);

// Blocks until the user closes it; its link goes to `openWithSystem` and leaves it open.
void showMissingRuntimeDialog(const OpenWithSystem& openWithSystem);

}  // namespace kelbo::gtk
