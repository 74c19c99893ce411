/*
 * Walks Linux's /proc to find a process and its descendants, then reads figures for them or kills
 * them. processTree takes one snapshot of the parent links. The other functions work on such a
 * list of ids, so a process started later is not in it, and one that has ended by then adds
 * nothing to the figures.
 */
#include "process_tree.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace kelbo::bench {

namespace {

namespace fs = std::filesystem;

// The fields of /proc/<pid>/stat after the command name, which may itself hold blanks.
std::optional<std::vector<std::string>> statFields(const fs::path& process) {
  std::ifstream stat(process / "stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The last parenthesis ends the name, since the name may hold one too. A stat file that cannot
  // be read gives empty text and so no fields.
  const auto afterName = text.rfind(')');
  if (afterName == std::string::npos) return std::nullopt;
  // Skips the parenthesis and the blank after it, so index 0 is the state and index 1 the parent's
  // id.
  std::istringstream in(text.substr(afterName + 2));
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

}  // namespace

std::vector<pid_t> processTree(pid_t root) {
  std::map<pid_t, std::vector<pid_t>> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto fields = statFields(entry.path());
    if (fields && fields->size() > 1) children[std::stoi((*fields)[1])].push_back(std::stoi(name));
  }
  std::vector<pid_t> tree{root};
  // The list is also the queue: children appended here are visited later. With 11 and 12 under 10,
  // and 13 under 11, it becomes 10, 11, 12, 13. An index stays valid when push_back moves the
  // elements.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (pid_t child : children[tree[i]]) tree.push_back(child);
  }
  return tree;
}

double sumMiB(const std::vector<pid_t>& tree, const char* file, const char* field) {
  const std::string prefix = std::string(field) + ":";
  long long kib = 0;
  for (pid_t pid : tree) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);) {
      // The colon in the prefix keeps "Pss" from matching "Pss_Anon:". atoll skips the blanks
      // before the number and stops at the unit.
      if (line.starts_with(prefix)) kib += std::atoll(line.c_str() + prefix.size());
    }
  }
  return static_cast<double>(kib) / 1024.0;
}

std::map<pid_t, double> processorSeconds(const std::vector<pid_t>& tree) {
  // utime and stime are the 14th and 15th fields of stat, the 12th and 13th after the name.
  constexpr std::size_t userField = 11;
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  std::map<pid_t, double> seconds;
  for (pid_t pid : tree) {
    const auto fields = statFields("/proc/" + std::to_string(pid));
    if (!fields || fields->size() <= userField + 1) continue;
    seconds[pid] =
        (std::stod((*fields)[userField]) + std::stod((*fields)[userField + 1])) / ticksPerSecond;
  }
  return seconds;
}

void killTree(pid_t root) {
  for (pid_t member : processTree(root)) kill(member, SIGKILL);
}

}  // namespace kelbo::bench
