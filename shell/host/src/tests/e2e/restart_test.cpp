// What the page stores outlives the program. Each start is a child process running one of the
// DISABLED_ sessions below on the program's own data folder (below $XDG_DATA_HOME).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// On a first start: one project and the welcome already seen, so the timer page shows at once.
constexpr std::string_view seedScript = R"js(
if (localStorage.getItem('kelbo-time-tracker') === null) {
  localStorage.setItem('kelbo-time-tracker', JSON.stringify({
    v: 1,
    projects: [{ id: 'p1', kunde: 'Kunde', name: 'Projekt', rate: 80, archived: false, color: '#B49CE0', created: Date.now() }],
    entries: [],
    running: null,
    settings: { person: '', firma: '', round: 0, vat: 19, view: 'timer', welcomed: true, lastPid: 'p1' },
  }));
}
)js";

constexpr std::string_view timerPage =
    "document.querySelector('#tBtn') && document.querySelector('#tNote')";
constexpr std::string_view lastNote = "Notiz kurz vor dem Schließen";

testkit::PageDriver openTimerPage(Application& app) {
  auto page = openMainWindow(app, {{std::string(seedScript), true}});
  page.waitFor(trackerShown);
  page.waitFor(timerPage);
  return page;
}

void startTheTimer(const testkit::PageDriver& page) {
  page.run("document.querySelector('#tBtn').click()");
  page.waitFor("JSON.parse(localStorage.getItem('kelbo-time-tracker')).running !== null");
}

// One start of the program as the user makes it: `use` works in the page, then the window is
// closed, and as in the program the loop ends and the process exits right after. Returns when the
// window was closed.
std::chrono::steady_clock::time_point startUseAndClose(
    const std::function<void(const testkit::PageDriver&)>& use) {
  std::chrono::steady_clock::time_point closed;
  TestShell shell(TestShell::DataFolder::program, {},
                  [&use, &closed](Application& app) -> std::optional<Error> {
                    const auto page = openTimerPage(app);
                    use(page);
                    closed = std::chrono::steady_clock::now();
                    page.close();
                    return std::nullopt;
                  });
  shell.app().run();
  return closed;
}

TEST(Session, DISABLED_StartTheTimerThenClose) {
  startUseAndClose([](const testkit::PageDriver& page) {
    startTheTimer(page);
    testkit::runEventLoopFor(500ms);
  });
}

TEST(Session, DISABLED_ExpectTheTimerRunning) {
  TestShell shell(TestShell::DataFolder::program);
  const auto page = openTimerPage(shell.app());
  EXPECT_EQ(page.run("return JSON.parse(localStorage.getItem('kelbo-time-tracker')).running.pid"),
            "p1");
  EXPECT_EQ(page.run("return document.querySelector('#tProj').disabled"), true);
}

TEST(Session, DISABLED_TypeANoteAndCloseAtOnce) {
  std::chrono::steady_clock::time_point typed;
  std::shared_ptr<std::vector<std::string>> heard;
  const auto closed = startUseAndClose([&typed, &heard](const testkit::PageDriver& page) {
    startTheTimer(page);
    // Reports the page's pagehide, after the page's own save on it, while the window can hear it.
    heard = page.listenToPage();
    page.run(
        "addEventListener('pagehide', () => "
        "window.webkit.messageHandlers.kelboTest.postMessage('pagehide'))");
    typed = std::chrono::steady_clock::now();
    page.run(std::string("const note = document.querySelector('#tNote'); note.value = '") +
             std::string(lastNote) + "'; note.dispatchEvent(new Event('input'));");
  });
  // The page saves a typed note only 250 ms later; the window was closed long before that.
  EXPECT_LT(closed - typed, 100ms);
  EXPECT_EQ(*heard, std::vector<std::string>{"pagehide"});
}

TEST(Session, DISABLED_ExpectTheLastNote) {
  TestShell shell(TestShell::DataFolder::program);
  const auto page = openTimerPage(shell.app());
  EXPECT_EQ(page.run("return JSON.parse(localStorage.getItem('kelbo-time-tracker')).running.note"),
            lastNote);
  EXPECT_EQ(page.run("return document.querySelector('#tNote').value"), lastNote);
}

void expectPassed(const ProcessEnd& end) {
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.signal, 0);
}

TEST(Restart, TheStoredDocumentSurvivesARestart) {
  const TempFolder home;
  const EnvironmentChanges environment{{"XDG_DATA_HOME", home.path().string()}};
  expectPassed(runTestInChild("Session.DISABLED_StartTheTimerThenClose", environment));
  EXPECT_TRUE(std::filesystem::is_directory(home.path() / "example.quorvane.kelbo-time-tracker" /
                                            "localstorage"));
  expectPassed(runTestInChild("Session.DISABLED_ExpectTheTimerRunning", environment));
}

TEST(Restart, ClosingRightAfterAChangeKeepsIt) {
  const TempFolder home;
  const EnvironmentChanges environment{{"XDG_DATA_HOME", home.path().string()}};
  expectPassed(runTestInChild("Session.DISABLED_TypeANoteAndCloseAtOnce", environment));
  expectPassed(runTestInChild("Session.DISABLED_ExpectTheLastNote", environment));
}

}  // namespace
}  // namespace kelbo
