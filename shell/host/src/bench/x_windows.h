// The top-level windows of a benchmarked program on the X display, and the pointer.
#pragma once

#include <sys/types.h>

#include <vector>

namespace kelbo::bench {

// Unmaps every top-level window whose _NET_WM_PID is one of `processes`, as a window manager does
// when a window is minimised; returns how many there were.
int hideWindowsOf(const std::vector<pid_t>& processes);

// The pointer moved to a point of the screen, sent as real input through XTest.
void movePointerTo(int x, int y);

// A click of the left button at a point of the screen, sent as real input through XTest.
void clickAt(int x, int y);

}  // namespace kelbo::bench
