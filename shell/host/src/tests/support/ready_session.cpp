#include "ready_session.h"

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
  while (!std::filesystem::exists(ready_.path() / "ready") && child_.running() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
}

}  // namespace kelbo
