// Entries benchmark: in the program, with the ten-year document stored, a real click (XTest) on
// "Alle" of the entries page until the changed page is on screen (read from the screen), the
// memory of all its processes with "Alle" shown beside the timer page's, and a click from the timer
// page to the projects page until that is on screen. Run it under a virtual
// display (xvfb-run); the window must lie at the screen's top left, as it does without a window
// manager.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "clock.h"
#include "contenders.h"
#include "launched.h"
#include "local_storage_file.h"
#include "platform/gtk/graphics_probe.h"
#include "process_tree.h"
#include "screen_watch.h"
#include "work_folder.h"
#include "x_windows.h"

namespace {

namespace fs = std::filesystem;
using namespace kelbo;
using namespace kelbo::bench;
using namespace std::chrono_literals;

constexpr int rounds = 7;
constexpr auto settle = 2s;
constexpr auto timeout = 30s;
constexpr auto hoverShown = 300ms;
// Where the controls are in the window of the main window's size.
constexpr int navX = 70, timerNavY = 104, entriesNavY = 140, projectsNavY = 176;
constexpr int weekX = 336, allX = 454, periodY = 148;
constexpr Area wholeWindow{0, 0, windowWidth, windowHeight};
// The page head (subtitle and heading), which a page switch always changes: the timer page's sparks
// keep the rest of the screen moving.
constexpr Area pageHead{300, 60, 720, 130};

double pssMiB(pid_t root) { return sumMiB(processTree(root), "smaps_rollup", "Pss"); }

// Clicks and returns the milliseconds until `watched` first differs on screen from before the
// click. The pointer rests on the control first, so that its hover look is on screen before and not
// taken for the click's change.
double clickUntilChanged(ScreenWatch& screen, int x, int y, const Area& watched = wholeWindow) {
  movePointerTo(x, y);
  std::this_thread::sleep_for(hoverShown);
  const Grid before = screen.capture().grid;
  const long long clicked = epochMs();
  clickAt(x, y);
  while (epochMs() - clicked < std::chrono::milliseconds(timeout).count()) {
    const Capture capture = screen.capture();
    if (differsIn(before, capture.grid, windowWidth, watched))
      return static_cast<double>(capture.epochMs - clicked);
  }
  throw std::runtime_error("the click changed nothing on screen");
}

}  // namespace

int main() {
  return runOnDisplay("kelbo-entries-bench", [](const fs::path& work) {
    const fs::path document = work / "ten-years.json";
    writeTenYearDocument(document, false);
    const Contender program =
        kelbo::bench::kelbo(gtk::machineHardwareAcceleration(), document, work);
    Launched launched(program.command, program.environment);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!launched.poll(100)) {
      if (std::chrono::steady_clock::now() > deadline)
        throw std::runtime_error("no first render; it wrote:\n" + launched.output());
    }
    std::this_thread::sleep_for(settle);
    const double timerPage = pssMiB(launched.pid());
    ScreenWatch screen(windowWidth, windowHeight);
    clickUntilChanged(screen, navX, entriesNavY);
    std::this_thread::sleep_for(settle);
    std::vector<double> toScreen;
    double allShown = 0;
    for (int round = 0; round < rounds; ++round) {
      toScreen.push_back(clickUntilChanged(screen, allX, periodY));
      std::this_thread::sleep_for(settle);
      allShown = std::max(allShown, pssMiB(launched.pid()));
      clickUntilChanged(screen, weekX, periodY);
      std::this_thread::sleep_for(500ms);
    }
    clickUntilChanged(screen, navX, timerNavY);
    std::this_thread::sleep_for(settle);
    std::vector<double> toProjects;
    for (int round = 0; round < rounds; ++round) {
      toProjects.push_back(clickUntilChanged(screen, navX, projectsNavY, pageHead));
      std::this_thread::sleep_for(settle);
      clickUntilChanged(screen, navX, timerNavY);
      std::this_thread::sleep_for(settle);
    }
    std::printf("%s, ten-year document stored:\n", program.name.c_str());
    std::printf("  click on \"Alle\" until the page changes on screen, median of %d: %.0f ms\n",
                rounds, median(toScreen));
    std::printf(
        "  PSS of all processes: timer page %.0f MiB, \"Alle\" shown %.0f MiB (+%.0f MiB)\n",
        timerPage, allShown, allShown - timerPage);
    std::printf(
        "  click on \"Projekte\" on the timer page until the page changes on screen, median of %d: "
        "%.0f ms\n",
        rounds, median(toProjects));
  });
}
