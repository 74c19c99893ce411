/*
 * Runs one test of this same binary in a child process and waits until that test says it is ready.
 * The constructor passes the path of a file through an environment variable, tellReady in the
 * child creates that file, and the parent polls for it. The file lies in `ready_`, which is
 * declared before `child_` because the child's start already needs its path.
 */
#include "ready_session.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace kelbo {

namespace {

constexpr const char* readyFileVariable = "KELBO_TEST_READY";

EnvironmentChanges withReadyFile(EnvironmentChanges changes, const std::filesystem::path& file) {
  changes[readyFileVariable] = file.string();
  return changes;
}

}  // namespace

void tellReady() { std::ofstream(std::getenv(readyFileVariable)).put('\n'); }

ReadySession::ReadySession(const std::string& testName, const EnvironmentChanges& changes)
    : child_({"/proc/self/exe", "--gtest_filter=" + testName, "--gtest_also_run_disabled_tests"},
             withReadyFile(changes, ready_.path() / "ready")) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // Returns when the file is there, the child has ended or 30 s are over, without telling which.
  while (!std::filesystem::exists(ready_.path() / "ready") && child_.running() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
}

ProcessEnd ReadySession::endBySigterm(std::chrono::milliseconds settle,
                                      std::chrono::milliseconds* took) {
  std::this_thread::sleep_for(settle);
  // Taken after the settle time, so `took` covers only the span from the signal to the child's
  // end.
  const auto signalled = std::chrono::steady_clock::now();
  kill(child_.pid(), SIGTERM);
  ProcessEnd end = child_.wait();
  *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                signalled);
  return end;
}

}  // namespace kelbo
