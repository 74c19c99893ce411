// What the page stores outlives the program. Each start is a child process running one of the
// DISABLED_ sessions below on the program's own data folder (below $XDG_DATA_HOME).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "platform/gtk/testing/event_loop.h"
#include "ready_session.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view timerPage =
    "document.querySelector('#tBtn') && document.querySelector('#tNote')";
constexpr std::string_view lastNote = "Notiz kurz vor dem Schließen";

testkit::PageDriver openTimerPage(Application& app) {
  auto page = openMainWindow(app, {oneProjectOnFirstStart("timer")});
  page.waitFor(trackerShown);
  page.waitFor(timerPage);
  return page;
}

void startTheTimer(const testkit::PageDriver& page) {
  page.run("document.querySelector('#tBtn').click()");
  page.waitFor("JSON.parse(localStorage.getItem('kelbo-time-tracker')).running !== null");
}

void typeTheLastNote(const testkit::PageDriver& page) {
  page.run(std::string("const note = document.querySelector('#tNote'); note.value = '") +
           std::string(lastNote) + "'; note.dispatchEvent(new Event('input'));");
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
    typeTheLastNote(page);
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

// Types a note and keeps running until a signal ends the program; the note is not saved yet when
// the signal comes.
TEST(Session, DISABLED_TypeANoteAndWaitForASignal) {
  TestShell shell(TestShell::DataFolder::program, {}, [](Application& app) -> std::optional<Error> {
    const auto page = openTimerPage(app);
    startTheTimer(page);
    typeTheLastNote(page);
    tellReady();
    return std::nullopt;
  });
  shell.app().run();
}

// A page that never finishes leaving, so a closing window waits for it as long as it may.
TEST(Session, DISABLED_HangWhenLeftAndWaitForSignals) {
  TestShell shell(TestShell::DataFolder::program, {}, [](Application& app) -> std::optional<Error> {
    const auto page = openTimerPage(app);
    page.run("addEventListener('pagehide', () => { for (;;); })");
    tellReady();
    return std::nullopt;
  });
  shell.app().run();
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

// Logout sends SIGHUP or SIGTERM, kill SIGTERM, Ctrl+C SIGINT: each closes the window as its close
// box does, so the page saves what it still held.
TEST(Restart, ASignalClosesTheWindowAndKeepsTheLastChange) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const TempFolder home;
    ReadySession session("Session.DISABLED_TypeANoteAndWaitForASignal",
                         {{"XDG_DATA_HOME", home.path().string()}});
    ASSERT_TRUE(session.child().running());
    kill(session.child().pid(), signal);
    expectPassed(session.child().wait());
    expectPassed(runTestInChild("Session.DISABLED_ExpectTheLastNote",
                                {{"XDG_DATA_HOME", home.path().string()}}));
  }
}

TEST(Restart, ASecondSignalEndsTheProgramAtOnce) {
  const TempFolder home;
  ReadySession session("Session.DISABLED_HangWhenLeftAndWaitForSignals",
                       {{"XDG_DATA_HOME", home.path().string()}});
  ASSERT_TRUE(session.child().running());
  kill(session.child().pid(), SIGTERM);
  // The first one waits for the page, which hangs.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(session.child().running());
  kill(session.child().pid(), SIGTERM);
  const ProcessEnd end = session.child().wait();
  EXPECT_EQ(end.signal, SIGTERM);
}

}  // namespace
}  // namespace kelbo
