// Spinning the shell's event loop from a test, which has no loop of its own running.
#pragma once

#include <chrono>
#include <functional>

namespace kelbo::testkit {

// Runs the loop until `done` holds; false when `timeout` passed first.
bool runEventLoopUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));

void runEventLoopFor(std::chrono::milliseconds duration);

}  // namespace kelbo::testkit
