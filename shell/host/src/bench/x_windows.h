// The top-level windows of a benchmarked program on the X display.
#pragma once

#include <sys/types.h>

#include <vector>

namespace kelbo::bench {

// Unmaps every top-level window whose _NET_WM_PID is one of `processes`, as a window manager does
// when a window is minimised; returns how many there were.
int hideWindowsOf(const std::vector<pid_t>& processes);

}  // namespace kelbo::bench
