// Start-up benchmark: from process start to the time tracker's first render, for the program, for
// a bare WebKitGTK window loading the same built page (the engine's floor) and for Chromium in app
// mode loading it. Runs the three in turn, several rounds, under the current display (run it
// under xvfb-run); prints medians, ratios and the resident memory once started.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "first_render_probe.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int rounds = 7;
constexpr auto settleAfterStart = 1s;
constexpr auto reportTimeout = 30s;

struct Variant {
  std::string name;
  std::vector<std::string> command;
};

struct Measurement {
  double startupMs = 0;
  double rssMiB = 0;
  double pssMiB = 0;
};

long long epochMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The process and everything it started, found through the parent links in /proc.
std::vector<pid_t> processTree(pid_t root) {
  std::map<pid_t, std::vector<pid_t>> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto afterName = text.rfind(')');
    if (afterName == std::string::npos) continue;
    std::istringstream fields(text.substr(afterName + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    children[parent].push_back(std::stoi(name));
  }
  std::vector<pid_t> tree{root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (pid_t child : children[tree[i]]) tree.push_back(child);
  }
  return tree;
}

// Sum over the tree of one "<field>: <n> kB" line of a /proc file, in MiB.
double sumKiBField(const std::vector<pid_t>& tree, const char* file, const std::string& field) {
  long long kib = 0;
  for (pid_t pid : tree) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with(field + ":")) kib += std::atoll(line.c_str() + field.size() + 1);
    }
  }
  return static_cast<double>(kib) / 1024.0;
}

std::optional<long long> reportedTime(const std::string& output) {
  const auto at = output.find("first-render ");
  if (at == std::string::npos) return std::nullopt;
  const auto digits = at + std::string("first-render ").size();
  const auto end = output.find_first_not_of("0123456789", digits);
  if (end == std::string::npos || end == digits) return std::nullopt;
  return std::stoll(output.substr(digits, end - digits));
}

Measurement measure(const Variant& variant, std::vector<std::string> environment) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> command = variant.command;

  pid_t pid = 0;
  const long long started = epochMs();
  const int status = posix_spawn(&pid, command.front().c_str(), &actions, nullptr,
                                 pointersTo(command).data(), pointersTo(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (status != 0) throw std::runtime_error("cannot start " + command.front());

  std::string output;
  std::optional<long long> rendered;
  const auto deadline = std::chrono::steady_clock::now() + reportTimeout;
  while (!rendered && std::chrono::steady_clock::now() < deadline) {
    pollfd readable{pipeEnds[0], POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
    if (count <= 0) break;
    output.append(buffer, static_cast<std::size_t>(count));
    rendered = reportedTime(output);
  }

  Measurement result;
  if (rendered) {
    result.startupMs = static_cast<double>(*rendered - started);
    std::this_thread::sleep_for(settleAfterStart);
    const auto tree = processTree(pid);
    result.rssMiB = sumKiBField(tree, "status", "VmRSS");
    result.pssMiB = sumKiBField(tree, "smaps_rollup", "Pss");
  }
  for (pid_t member : processTree(pid)) kill(member, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(pipeEnds[0]);
  if (!rendered)
    throw std::runtime_error(variant.name + " reported no first render; it wrote:\n" + output);
  return result;
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A copy of the built page whose time tracker carries the probe as its first script, for a
// browser into which no script can be injected from outside.
fs::path probedCopyOfDist(const fs::path& work) {
  const fs::path copy = work / "dist";
  fs::copy(KELBO_DIST_DIR, copy, fs::copy_options::recursive);
  const fs::path page = copy / "kelbo-time-tracker" / "index.html";
  std::ifstream in(page);
  std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const auto head = html.find("<head>");
  if (head == std::string::npos) throw std::runtime_error("no <head> in " + page.string());
  html.insert(
      head + 6,
      "<script>" + kelbo::firstRenderProbe("console.log('first-render ' + time)") + "</script>");
  std::ofstream(page) << html;
  return copy;
}

std::vector<std::string> childEnvironment(const fs::path& work) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable(*entry);
    if (!variable.starts_with("XDG_DATA_HOME=") && !variable.starts_with("XDG_CACHE_HOME=") &&
        !variable.starts_with("XDG_CONFIG_HOME="))
      environment.push_back(variable);
  }
  environment.push_back("XDG_DATA_HOME=" + (work / "data").string());
  environment.push_back("XDG_CACHE_HOME=" + (work / "cache").string());
  environment.push_back("XDG_CONFIG_HOME=" + (work / "config").string());
  environment.push_back("NO_AT_BRIDGE=1");
  return environment;
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(
        stderr,
        "No display: run it under a virtual one, xvfb-run -a -s '-screen 0 1920x1080x24' %s\n",
        "kelbo-startup-bench");
    return 2;
  }
  char pattern[] = "/tmp/kelbo-startup-bench-XXXXXX";
  const fs::path work = mkdtemp(pattern);
  const std::vector<std::string> environment = childEnvironment(work);
  const fs::path dist = fs::canonical(KELBO_DIST_DIR);

  std::vector<Variant> variants{
      {"Kelbo Time Tracker", {KELBO_STARTUP_PROBE}},
      {"bare WebKitGTK window", {KELBO_BARE_WEB_VIEW, "file://" + (dist / "index.html").string()}},
  };
  if (fs::exists(KELBO_CHROMIUM)) {
    std::vector<std::string> chromium{
        KELBO_CHROMIUM,
        "--app=file://" + (probedCopyOfDist(work) / "index.html").string(),
        "--user-data-dir=" + (work / "chromium").string(),
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--enable-logging=stderr",
        "--v=0"};
    if (geteuid() == 0) chromium.push_back("--no-sandbox");
    variants.push_back({"Chromium in app mode", chromium});
  }

  std::map<std::string, std::vector<Measurement>> results;
  try {
    // One unmeasured start each fills the data folders and the system's caches.
    for (const Variant& variant : variants) measure(variant, environment);
    for (int round = 0; round < rounds; ++round) {
      for (const Variant& variant : variants)
        results[variant.name].push_back(measure(variant, environment));
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    fs::remove_all(work);
    return 1;
  }
  fs::remove_all(work);

  std::printf(
      "Start-up to the time tracker's first render, median of %d runs each, started in turn:\n",
      rounds);
  std::map<std::string, double> medians;
  for (const Variant& variant : variants) {
    std::vector<double> startup, rss, pss;
    for (const Measurement& m : results[variant.name]) {
      startup.push_back(m.startupMs);
      rss.push_back(m.rssMiB);
      pss.push_back(m.pssMiB);
    }
    medians[variant.name] = median(startup);
    std::printf(
        "  %-24s %6.0f ms   memory %1.0fs after: RSS %4.0f MiB, PSS %4.0f MiB (all processes)\n",
        variant.name.c_str(), medians[variant.name],
        std::chrono::duration<double>(settleAfterStart).count(), median(rss), median(pss));
  }
  const double kelbo = medians[variants[0].name];
  for (std::size_t i = 1; i < variants.size(); ++i)
    std::printf("  ratio %s / %s: %.2f\n", variants[0].name.c_str(), variants[i].name.c_str(),
                kelbo / medians[variants[i].name]);
}
