// Other processes for the tests: the program itself, or this test program running one test.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelbo {

struct ProcessEnd {
  std::optional<int> exitCode;  // nothing when a signal ended it
  int signal = 0;
  std::string errorOutput;
};

// Environment changes for a child: a value sets the variable, nothing removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

class ChildProcess {
 public:
  // Runs in `workingFolder` when one is given, else in the test's own.
  ChildProcess(const std::vector<std::string>& arguments, const EnvironmentChanges& changes,
               const std::string& workingFolder = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running();
  // Waits for the end, collecting everything the child wrote to standard error.
  ProcessEnd wait();
  void terminate();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int errorPipe_ = -1;
  std::optional<int> endStatus_;  // once reaped while still asked whether it runs
};

// Runs the test `testName` of this very program in a child process and returns its end.
ProcessEnd runTestInChild(const std::string& testName, const EnvironmentChanges& changes);

}  // namespace kelbo
