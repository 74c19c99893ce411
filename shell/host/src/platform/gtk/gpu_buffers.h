// Web views that never composite on the graphics card need no graphics buffers shared between
// processes; WebKitGTK still sets up EGL at start to offer them, unless it is told not to.
#pragma once

#include <gio/gio.h>

namespace kelbo::gtk {

// Tells WebKitGTK, before its first web context, to draw without shared graphics buffers. Leaves a
// choice the user has made in the environment alone.
void drawWithoutSharedBuffers();

// Keeps that setting out of a program started from here: it was meant for this process only.
void clearOwnDrawingSetting(GAppLaunchContext* launch);

}  // namespace kelbo::gtk
