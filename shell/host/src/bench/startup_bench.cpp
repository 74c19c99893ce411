// Start-up benchmark: from process start to the first pixels of the time tracker on screen, read
// from the screen itself, and to the page's own first-render report before them. Compares the
// program and a bare WebKitGTK window, each with compositing off and on, and Chromium in app
// mode, all in a window of the same size; on a first start (no data, welcome splash) and on a
// start with the ten-year document stored (splash dismissed). Runs them in turn, several rounds,
// under the current display (run it under xvfb-run); prints medians, ratios and memory. First, what
// the start's check of the stored database costs on intact stores of a large document.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "clock.h"
#include "contenders.h"
#include "kelbo/build_settings.h"
#include "launched.h"
#include "local_storage_file.h"
#include "platform/gtk/graphics_probe.h"
#include "platform/sqlite/local_storage_check.h"
#include "process_tree.h"
#include "screen_watch.h"
#include "work_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace kelbo;
using namespace kelbo::bench;
using namespace std::chrono_literals;

constexpr int rounds = 5;
constexpr auto settleForMemory = 1000ms;
constexpr auto reportTimeout = 30s;

struct Measurement {
  double renderMs = 0;
  double pixelsMs = 0;
  double rssMiB = 0;
  double pssMiB = 0;
};

Measurement measure(const Contender& contender, ScreenWatch& screen, bool splashExpected) {
  const Grid before = screen.capture().grid;
  const long long started = epochMs();
  Launched program(contender.command, contender.environment);
  std::optional<FirstRender> rendered;
  std::optional<long long> shown;
  const long long deadline = started + std::chrono::milliseconds(reportTimeout).count();
  while ((!rendered || !shown) && epochMs() < deadline) {
    if (!shown) {
      const Capture capture = screen.capture();
      if (showsPage(before, capture.grid)) shown = capture.epochMs;
    }
    if (!rendered) rendered = program.poll(shown ? 5 : 1);
  }
  if (!rendered)
    throw std::runtime_error(contender.name + " reported no first render; it wrote:\n" +
                             program.output());
  if (!shown) throw std::runtime_error(contender.name + ": no page seen on screen");
  if (rendered->splash != splashExpected)
    throw std::runtime_error(contender.name + (rendered->splash ? " showed" : " did not show") +
                             " the welcome splash");
  std::this_thread::sleep_for(settleForMemory);
  const auto tree = processTree(program.pid());
  return {static_cast<double>(rendered->epochMs - started), static_cast<double>(*shown - started),
          sumMiB(tree, "status", "VmRSS"), sumMiB(tree, "smaps_rollup", "Pss")};
}

struct Scenario {
  const char* title;
  bool firstStart;
};

// `make` builds a contender on a data folder; a first start gets fresh folders every run.
using MakeContender = std::function<std::optional<Contender>(const fs::path& folders)>;

// Prints the figures and returns each contender's median time to the first pixels.
std::map<std::string, double> runScenario(
    const Scenario& scenario, const std::vector<std::pair<std::string, MakeContender>>& makers,
    const fs::path& work, ScreenWatch& screen, HardwareAcceleration chosen) {
  std::map<std::string, std::vector<Measurement>> results;
  std::vector<std::string> names;
  for (int round = -1; round < rounds; ++round) {
    for (const auto& [key, make] : makers) {
      const fs::path folders = work / (scenario.firstStart ? "first" : "stored") / key;
      if (scenario.firstStart) {
        // Chromium's page copy may stay; the data may not.
        for (const char* data : {"data", "cache", "config", "chromium"})
          fs::remove_all(folders / data);
      }
      const auto contender = make(folders);
      if (!contender) continue;
      // The first round fills the system's caches (and seeds the stored data) unmeasured.
      const Measurement m = measure(*contender, screen, scenario.firstStart);
      if (round < 0) continue;
      if (!results.contains(contender->name)) names.push_back(contender->name);
      results[contender->name].push_back(m);
    }
  }

  std::printf("\n%s: medians of %d starts each, in turn; memory %.0f s after the first pixels\n",
              scenario.title, rounds, std::chrono::duration<double>(settleForMemory).count());
  std::printf("  %-30s %12s %13s %9s %9s %9s\n", "", "first render", "first pixels",
              "pixels-render", "RSS MiB", "PSS MiB");
  std::map<std::string, double> pixels;
  for (const std::string& name : names) {
    std::vector<double> render, shown, gap, rss, pss;
    for (const Measurement& m : results[name]) {
      render.push_back(m.renderMs);
      shown.push_back(m.pixelsMs);
      gap.push_back(m.pixelsMs - m.renderMs);
      rss.push_back(m.rssMiB);
      pss.push_back(m.pssMiB);
    }
    pixels[name] = median(shown);
    std::printf("  %-30s %9.0f ms %10.0f ms %6.0f ms %9.0f %9.0f\n", name.c_str(), median(render),
                pixels[name], median(gap), median(rss), median(pss));
  }
  const auto ratio = [&](const std::string& a, const std::string& b) {
    if (pixels.contains(a) && pixels.contains(b))
      std::printf("  first pixels, %s / %s: %.2f\n", a.c_str(), b.c_str(), pixels[a] / pixels[b]);
  };
  for (HardwareAcceleration drawing :
       {chosen, chosen == HardwareAcceleration::on ? HardwareAcceleration::off
                                                   : HardwareAcceleration::on}) {
    ratio(std::string("Kelbo, ") + drawingName(drawing),
          std::string("bare WebKitGTK, ") + drawingName(drawing));
    ratio(std::string("Kelbo, ") + drawingName(drawing), "Chromium --app");
  }
  return pixels;
}

// The check of the stored database before the web view opens it, on intact stores of a 1 and a
// 5 million character document of one long text and of the ten-year document in `tenYears`: all in
// the database file, in the -wal beside its -shm (as the web view leaves it), and in a -wal
// without its -shm (read from a copy). Returns the slowest figure of the ten-year document.
double measureStoreCheck(const fs::path& work, const fs::path& tenYears) {
  constexpr int checks = 15;
  std::printf("\nCheck of the stored database at start: median of %d checks, files in the cache\n",
              checks);
  std::ifstream in(tenYears);
  const std::pair<std::string, std::string> documents[] = {
      {"1000000 characters", documentOfSize(1'000'000)},
      {"5000000 characters", documentOfSize(5'000'000)},
      {"ten-year document", std::string{std::istreambuf_iterator<char>(in), {}}},
  };
  double slowestTenYears = 0;
  for (const auto& [name, document] : documents) {
    for (const char* layout : {"database file", "-wal and -shm", "-wal alone"}) {
      const fs::path folder = work / "store-check";
      fs::remove_all(folder);
      fs::create_directories(folder);
      const fs::path file = folder / "kelbo_localhost_0.localstorage";
      writeLocalStorage(file, {{std::string(settings::storageKey), document}},
                        std::string_view(layout) != "database file");
      if (std::string_view(layout) == "-wal alone") fs::remove(file.string() + "-shm");
      std::vector<double> times;
      for (int check = 0; check < checks; ++check) {
        const auto started = std::chrono::steady_clock::now();
        if (auto problem = sqlite::localStorageProblem(file.string(), settings::storageKey))
          throw std::runtime_error("an intact store was refused: " + *problem);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
      }
      std::uintmax_t bytes = 0;
      for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
      std::printf("  %-18s %-14s %6.1f MiB on disk %8.2f ms\n", name.c_str(), layout,
                  static_cast<double>(bytes) / (1 << 20), median(times));
      if (&document == &documents[2].second)
        slowestTenYears = std::max(slowestTenYears, median(times));
    }
  }
  std::fflush(stdout);
  return slowestTenYears;
}

}  // namespace

int main() {
  return runOnDisplay("kelbo-startup-bench", [](const fs::path& work) {
    const HardwareAcceleration chosen = gtk::machineHardwareAcceleration();
    std::printf("This machine: the program chooses %s.\n", drawingName(chosen));
    std::fflush(stdout);
    const fs::path document = work / "ten-years.json";
    writeTenYearDocument(document, true);
    const double checkMs = measureStoreCheck(work, document);
    ScreenWatch screen(windowWidth, windowHeight);
    for (const Scenario scenario : {Scenario{"First start (no data, welcome splash)", true},
                                    Scenario{"Start with the ten-year document stored", false}}) {
      const std::optional<fs::path> seed =
          scenario.firstStart ? std::nullopt : std::optional<fs::path>(document);
      std::vector<std::pair<std::string, MakeContender>> makers;
      for (HardwareAcceleration drawing : {HardwareAcceleration::off, HardwareAcceleration::on}) {
        const std::string suffix = drawing == HardwareAcceleration::on ? "on" : "off";
        makers.emplace_back("kelbo-" + suffix, [=](const fs::path& folders) {
          return std::optional(kelbo::bench::kelbo(drawing, seed, folders));
        });
        makers.emplace_back("bare-" + suffix, [=](const fs::path& folders) {
          return std::optional(bareWebKit(drawing, seed, folders));
        });
      }
      makers.emplace_back("chromium",
                          [=](const fs::path& folders) { return chromium(seed, folders); });
      const auto pixels = runScenario(scenario, makers, work, screen, chosen);
      const std::string program = std::string("Kelbo, ") + drawingName(chosen);
      if (!scenario.firstStart && pixels.contains(program))
        std::printf("  check of the ten-year document (slowest layout) / %s's start: %.1f %%\n",
                    program.c_str(), 100 * checkMs / pixels.at(program));
    }
  });
}
