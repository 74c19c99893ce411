/*
 * Starts a program with a changed environment, keeps the read end of a pipe on its standard error
 * and reports how it ended. running() asks without blocking and may already reap the child; it
 * then keeps the status for wait(). wait() is called once: afterwards the pid is -1, and the
 * destructor only closes the pipe.
 */
#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <stdexcept>

#include "exec_arguments.h"

extern char** environ;

namespace kelbo {

namespace {

// A name that is to be removed is skipped in the first loop and not added in the second. The name
// ends at the first equals sign, since values may contain more.
std::vector<std::string> changedEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable(*entry);
    if (!changes.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
  }
  for (const auto& [name, value] : changes) {
    if (value) variables.push_back(name + "=" + *value);
  }
  return variables;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const EnvironmentChanges& changes, const std::string& workingFolder) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = changedEnvironment(changes);
  const int status =
      posix_spawn(&pid_, argumentTexts.front().c_str(), &actions, nullptr,
                  execPointersTo(argumentTexts).data(), execPointersTo(environmentTexts).data());
  posix_spawn_file_actions_destroy(&actions);
  // With this copy of the write end open, the reading in wait() would never meet the end of the
  // pipe.
  close(pipeEnds[1]);
  errorPipe_ = pipeEnds[0];
  // posix_spawn returns its error number instead of setting errno.
  if (status != 0)
    throw std::runtime_error("cannot start " + arguments.front() + ": " + std::strerror(status));
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    terminate();
    wait();
  }
  if (errorPipe_ >= 0) close(errorPipe_);
}

bool ChildProcess::running() {
  int status = 0;
  if (pid_ > 0 && !endStatus_ && waitpid(pid_, &status, WNOHANG) == pid_) endStatus_ = status;
  return pid_ > 0 && !endStatus_;
}

ProcessEnd ChildProcess::wait() {
  ProcessEnd end;
  char buffer[4096];
  // Read before waitpid: a child that fills the pipe blocks until someone reads, and would never
  // end.
  for (ssize_t count; (count = read(errorPipe_, buffer, sizeof buffer)) > 0;)
    end.errorOutput.append(buffer, count);
  int status = 0;
  if (endStatus_)
    status = *endStatus_;
  else
    waitpid(pid_, &status, 0);
  pid_ = -1;
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  // Keeps what the child said visible in the test's own output.
  std::cerr << end.errorOutput;
  return end;
}

void ChildProcess::terminate() {
  if (pid_ > 0 && !endStatus_) kill(pid_, SIGTERM);
}

// Disabled tests are allowed, so a test meant only for a child can stay out of normal runs.
ProcessEnd runTestInChild(const std::string& testName, const EnvironmentChanges& changes) {
  ChildProcess child(
      {"/proc/self/exe", "--gtest_filter=" + testName, "--gtest_also_run_disabled_tests"}, changes);
  return child.wait();
}

}  // namespace kelbo
