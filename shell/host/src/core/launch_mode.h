// How the program was started. It takes no arguments of its own but one for tests: "--automation",
// with which the engine's WebDriver can drive its window. Code that acts at start-up (the hand-over
// to a program already running, for one) asks here which mode it is in.
#pragma once

namespace kelbo {

struct LaunchMode {
  bool automation = false;  // driven by WebDriver: never handed to another running program
};

// Any other argument is ignored, as without arguments.
LaunchMode launchModeFrom(int argc, const char* const* argv);

}  // namespace kelbo
