/*
 * Spawns a program with stdout and stderr joined in one pipe, then gathers its output through
 * repeated poll calls until the first-render line is complete. Destruction kills the whole process
 * tree and reaps the program.
 */
#include "launched.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "exec_arguments.h"
#include "process_tree.h"

extern char** environ;

namespace kelbo::bench {

namespace {}  // namespace

Launched::Launched(std::vector<std::string> command, std::vector<std::string> environment) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const int status =
      posix_spawn(&pid_, command.front().c_str(), &actions, nullptr, execPointersTo(command).data(),
                  execPointersTo(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  // With this copy open, the pipe would never reach its end, even after all writers had exited.
  close(pipeEnds[1]);
  readEnd_ = pipeEnds[0];
  // A throwing constructor gets no destructor call, so the read end is closed here.
  if (status != 0) {
    close(readEnd_);
    throw std::runtime_error("cannot start " + command.front());
  }
}

Launched::~Launched() {
  // The kill comes first, as waitpid would otherwise block until the program ended by itself.
  killTree(pid_);
  waitpid(pid_, nullptr, 0);
  close(readEnd_);
}

std::optional<FirstRender> Launched::poll(int waitMs) {
  pollfd readable{readEnd_, POLLIN, 0};
  if (::poll(&readable, 1, waitMs) > 0) {
    char buffer[4096];
    const ssize_t count = read(readEnd_, buffer, sizeof buffer);
    if (count > 0) output_.append(buffer, static_cast<std::size_t>(count));
  }
  // Searches all output so far, since a report can arrive in pieces; without its newline it does
  // not count yet.
  constexpr std::string_view marker = "first-render ";
  const auto at = output_.find(marker);
  if (at == std::string::npos) return std::nullopt;
  const auto lineEnd = output_.find('\n', at);
  if (lineEnd == std::string::npos) return std::nullopt;
  // From "first-render 1700000000123 splash" this keeps "1700000000123 splash"; the blank at 13
  // then parts time from word.
  const std::string line = output_.substr(at + marker.size(), lineEnd - at - marker.size());
  const auto blank = line.find(' ');
  return FirstRender{std::stoll(line.substr(0, blank)),
                     blank != std::string::npos && line.substr(blank + 1).starts_with("splash")};
}

}  // namespace kelbo::bench
