// The page's process dies (a crash, the out-of-memory killer, kill -9): the window does not freeze.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gtk/testing/dialogs.h"
#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// The web processes this test program started, found as a user finds them: by their name among
// its children.
std::vector<pid_t> webProcesses() {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    pid_t pid = 0, parent = 0;
    std::string name, state;
    if (!(stat >> pid >> name >> state >> parent)) continue;
    // A killed one stays listed, as a zombie, until it is reaped.
    if (parent == getpid() && name == "(WebKitWebProces)" && state != "Z") found.push_back(pid);
  }
  return found;
}

void killThePagesProcess() {
  const auto processes = webProcesses();
  ASSERT_EQ(processes.size(), 1u);
  ASSERT_EQ(kill(processes.front(), SIGKILL), 0);
}

// A new web process may take long to start on a busy machine.
constexpr auto slowMachine = 60s;

constexpr std::string_view storedProject =
    "JSON.parse(localStorage.getItem('kelbo-time-tracker')).projects[0].name";

TEST(WebProcess, ADeadPageIsLoadedAgainAndASecondDeathSoonAfterEndsWithAMessage) {
  TestShell shell;
  // Stored before the first page reads it, and only then: the page itself keeps it from there on,
  // so no write of the page can race with one of the test's.
  const InitScript firstDocument{R"js(
    if (localStorage.getItem('kelbo-time-tracker') === null)
      localStorage.setItem('kelbo-time-tracker', JSON.stringify({ v: 1,
        projects: [{ id: 'p1', kunde: 'Kunde', name: 'Gerettet', rate: 80, archived: false, color: '#B49CE0', created: 0 }],
        entries: [], running: null, settings: { view: 'projekte', welcomed: true } }));)js",
                                 true};
  const auto page = shell.openMainWindow({firstDocument});
  page.waitFor(trackerShown);
  page.run("window.__beforeTheDeath = true;");

  killThePagesProcess();
  // No script is sent to the page while it dies.
  testkit::runEventLoopFor(500ms);
  // A new page, which has read the stored document; while there is none, scripts fail.
  const std::string newPageShown =
      "return Boolean(" + std::string(trackerShown) + " && !window.__beforeTheDeath)";
  ASSERT_TRUE(testkit::runEventLoopUntil(
      [&] {
        try {
          return page.run(newPageShown) == true;
        } catch (const std::runtime_error&) {
          return false;
        }
      },
      slowMachine));
  EXPECT_EQ(page.run("return " + std::string(storedProject)), "Gerettet");
  EXPECT_EQ(page.run("return document.querySelector('#main').textContent.includes('Gerettet')"),
            true);
  EXPECT_TRUE(page.isOpen());

  const auto seen = testkit::answerNextMessageDialog();
  killThePagesProcess();
  ASSERT_TRUE(testkit::runEventLoopUntil([&] { return seen->has_value(); }, slowMachine));
  EXPECT_EQ((*seen)->title, "Kelbo Time Tracker");
  EXPECT_TRUE((*seen)->errorIcon);
  EXPECT_NE((*seen)->text.find("abgestürzt"), std::string::npos);
  EXPECT_TRUE(testkit::runEventLoopUntil([&] { return !page.isOpen(); }));
}

}  // namespace
}  // namespace kelbo
