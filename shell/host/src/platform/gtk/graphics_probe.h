// What the machine offers for drawing web pages: its render nodes and the GL renderer behind them.
#pragma once

#include "core/hardware_acceleration.h"

namespace kelbo::gtk {

// Reads the render nodes' drivers from sysfs and, only where one can render, asks EGL for the
// renderer that a surfaceless context gets: the one the web process would draw with.
HardwareAcceleration machineHardwareAcceleration();

}  // namespace kelbo::gtk
