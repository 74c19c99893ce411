// Processor benchmark: the processor time that the program and every process it started (the web
// and network processes) use over 10 s on the timer page, at rest (sparks around "Start"), with a
// timer running (live dot, ticking clock) and with a timer running in a hidden window; beside
// Chromium in app mode on the same page. The ten-year document is stored; each run starts afresh
// and settles first. Run it under a virtual display (xvfb-run); prints percent of one core.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "contenders.h"
#include "launched.h"
#include "local_storage_file.h"
#include "platform/gtk/graphics_probe.h"
#include "process_tree.h"
#include "work_folder.h"
#include "x_windows.h"

namespace {

namespace fs = std::filesystem;
using namespace kelbo;
using namespace kelbo::bench;
using namespace std::chrono_literals;

constexpr auto settle = 3s;
constexpr auto window = 10s;
constexpr auto reportTimeout = 30s;

struct State {
  const char* name;
  bool running;
  bool hidden;
};

double percentOfOneCore(const Contender& contender, const State& state) {
  Launched program(contender.command, contender.environment);
  const auto deadline = std::chrono::steady_clock::now() + reportTimeout;
  while (!program.poll(100)) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error(contender.name + " reported no first render; it wrote:\n" +
                               program.output());
  }
  std::this_thread::sleep_for(settle);
  if (state.hidden && hideWindowsOf(processTree(program.pid())) == 0)
    throw std::runtime_error(contender.name + ": no window to hide");
  if (state.hidden) std::this_thread::sleep_for(1s);
  const auto before = processorSeconds(processTree(program.pid()));
  std::this_thread::sleep_for(window);
  double used = 0;
  for (const auto& [pid, seconds] : processorSeconds(processTree(program.pid())))
    used += seconds - (before.contains(pid) ? before.at(pid) : 0.0);
  return 100.0 * used / std::chrono::duration<double>(window).count();
}

}  // namespace

int main() {
  return runOnDisplay("kelbo-cpu-bench", [](const fs::path& work) {
    const HardwareAcceleration chosen = gtk::machineHardwareAcceleration();
    const HardwareAcceleration other =
        chosen == HardwareAcceleration::on ? HardwareAcceleration::off : HardwareAcceleration::on;
    std::printf(
        "Processor use over %.0f s on the timer page, ten-year document stored, in %% of one "
        "core (all processes); this machine chooses %s:\n",
        std::chrono::duration<double>(window).count(), drawingName(chosen));
    std::printf("  %-28s %10s %10s %16s\n", "", "at rest", "running", "running, hidden");
    std::fflush(stdout);
    const fs::path atRest = work / "at-rest.json";
    const fs::path running = work / "running.json";
    writeTenYearDocument(atRest, false);
    writeTenYearDocument(running, true);
    const State states[] = {
        {"at rest", false, false}, {"running", true, false}, {"running, hidden", true, true}};
    const std::vector<std::function<std::optional<Contender>(const fs::path&, const fs::path&)>>
        contenders{
            [&](const fs::path& seed, const fs::path& folders) {
              return std::optional(kelbo::bench::kelbo(chosen, seed, folders));
            },
            [&](const fs::path& seed, const fs::path& folders) {
              return std::optional(kelbo::bench::kelbo(other, seed, folders));
            },
            [](const fs::path& seed, const fs::path& folders) { return chromium(seed, folders); },
        };
    int run = 0;
    for (const auto& make : contenders) {
      std::string line;
      std::string name;
      for (const State& state : states) {
        const auto contender =
            make(state.running ? running : atRest, work / ("run-" + std::to_string(run++)));
        if (!contender) break;
        name = contender->name;
        char figure[32];
        std::snprintf(figure, sizeof figure, state.hidden ? " %14.1f %%" : " %8.1f %%",
                      percentOfOneCore(*contender, state));
        line += figure;
      }
      if (!name.empty()) std::printf("  %-28s%s\n", name.c_str(), line.c_str());
      std::fflush(stdout);
    }
  });
}
