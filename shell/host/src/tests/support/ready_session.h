// A test that starts this very test program in a child process to run one DISABLED_ session test,
// and goes on once the session has reached its point (say, a change made, waiting for a signal).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "child_process.h"
#include "temp_folder.h"

namespace kelbo {

// Called by the session in the child: tells the test that started it that it is ready.
void tellReady();

class ReadySession {
 public:
  // Starts the session `testName` with `changes` to its environment and waits up to 30 s for it to
  // be ready (or to end).
  ReadySession(const std::string& testName, const EnvironmentChanges& changes);
  ChildProcess& child() { return child_; }
  // Sends SIGTERM after `settle` and waits for the session to end; `took` is how long it took from
  // the signal.
  ProcessEnd endBySigterm(std::chrono::milliseconds settle, std::chrono::milliseconds* took);

 private:
  TempFolder ready_;
  ChildProcess child_;
};

}  // namespace kelbo
