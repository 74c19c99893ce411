// Writes that fall close together: the program's answer about each applies to that write, so that
// the page knows its latest document is on the disk, and a close over it neither writes it again
// nor asks, whatever the disk's state by then.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/data_folder.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/testing/event_loop.h"
#include "ready_session.h"
#include "small_disk.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// Starts, stops and starts the timer again with clicks a fifth of a second apart, each stored at
// once, so that later writes come while the program looks for earlier ones; once the last is on the
// disk, the disk fills up.
testkit::PageDriver clickQuicklyThenFillTheDisk(Application& app,
                                                const std::filesystem::path& disk) {
  auto page = openMainWindow(app, {oneProjectOnFirstStart("timer")});
  page.waitFor(trackerShown);
  page.waitFor("document.querySelector('#tBtn')");
  testkit::runEventLoopFor(2s);
  for (int click = 0; click < 5; ++click) page.click("#tBtn");
  testkit::runEventLoopFor(6s);
  fillUp(disk);
  return page;
}

bool timerStoredRunning(const std::filesystem::path& disk) {
  return !storedDocument((disk / settings::identifier).string())["running"].is_null();
}

TEST(QuickWrites, TheCloseBoxOverABurstFoundOnTheDiskClosesAtOnceThoughTheDiskIsFullNow) {
  const SmallDisk disk;
  if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
  setenv("XDG_DATA_HOME", disk.path().c_str(), 1);

  TestShell shell(TestShell::DataFolder::program, {},
                  [&disk](Application& app) -> std::optional<Error> {
                    const auto page = clickQuicklyThenFillTheDisk(app, disk.path());
                    const auto question = closeOverAnyQuestion(page);
                    EXPECT_FALSE(question) << question->text;
                    return std::nullopt;
                  });
  EXPECT_EQ(shell.app().run(), 0);
  EXPECT_TRUE(timerStoredRunning(disk.path()));
}

// The same burst, then waits for a signal; the child ends with the program's exit status.
TEST(Session, DISABLED_ClickQuicklyFillTheDiskAndWaitForASignal) {
  int status = 0;
  {
    TestShell shell(TestShell::DataFolder::program, {},
                    [](Application& app) -> std::optional<Error> {
                      clickQuicklyThenFillTheDisk(app, std::getenv("KELBO_TEST_DISK"));
                      tellReady();
                      return std::nullopt;
                    });
    status = shell.app().run();
  }
  std::exit(status);
}

TEST(QuickWrites, ASignalOverABurstFoundOnTheDiskEndsWithSuccessThoughTheDiskIsFullNow) {
  const SmallDisk disk;
  if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
  ReadySession session(
      "Session.DISABLED_ClickQuicklyFillTheDiskAndWaitForASignal",
      {{"XDG_DATA_HOME", disk.path().string()}, {"KELBO_TEST_DISK", disk.path().string()}});
  ASSERT_TRUE(session.child().running());
  std::chrono::milliseconds took{};
  const ProcessEnd end = session.endBySigterm(0ms, &took);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.errorOutput.find("nicht gespeichert"), std::string::npos) << end.errorOutput;
  EXPECT_TRUE(timerStoredRunning(disk.path()));
}

}  // namespace
}  // namespace kelbo
