// Local storage takes a write in memory even when its database cannot, and reads it back for the
// rest of the session; the page learns from the program whether its changes reached the disk, and
// the program does not close over a change that did not.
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
using Clock = std::chrono::steady_clock;

TEST(FullDisk, EditingEveryTwoSecondsIsWarnedInTimeAndUntilAChangeIsStoredAgain) {
  const SmallDisk disk;
  if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
  setenv("XDG_DATA_HOME", disk.path().c_str(), 1);
  const std::string dataDirectory = (disk.path() / settings::identifier).string();

  TestShell shell(
      TestShell::DataFolder::program, {}, [&](Application& app) -> std::optional<Error> {
        const auto page = openRunningTimer(app);
        fillUp(disk.path());
        const auto firstMiss = Clock::now();
        std::optional<Clock::duration> warnedAfter;
        bool warningLeft = false;
        for (int change = 1; change <= 8; ++change) {
          typeNote(page, "Notiz " + std::to_string(change));
          for (const auto next = Clock::now() + 2s; Clock::now() < next;) {
            const bool shown = storeWarned(page);
            if (shown && !warnedAfter) warnedAfter = Clock::now() - firstMiss;
            if (!shown && warnedAfter) warningLeft = true;
            testkit::runEventLoopFor(100ms);
          }
        }
        EXPECT_TRUE(warnedAfter) << "no warning in 16 s of changes every 2 s";
        if (warnedAfter) {
          EXPECT_LE(*warnedAfter, 10s);
        }
        EXPECT_FALSE(warningLeft) << "the warning went while no change reached the disk";

        makeRoom(disk.path());
        typeNote(page, "wieder Platz");
        page.waitFor("!(" + std::string(storeWarningShown) + ")", 15s);
        page.close();
        return std::nullopt;
      });
  EXPECT_EQ(shell.app().run(), 0);
  EXPECT_EQ(storedNote(dataDirectory), "wieder Platz");
}

// Local storage skips a write of the text it already holds, so the change that missed the disk has
// to be written in another form of the same document to get there once there is room.
TEST(FullDisk, RoomMadeAgainBringsTheLastChangeThereWithoutAnotherOne) {
  const struct {
    const char* name;
    bool closeAtOnce;
  } cases[] = {
      {"the page writes it again on its own", false},
      {"a close right after room is made writes it again", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SmallDisk disk;
    if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
    setenv("XDG_DATA_HOME", disk.path().c_str(), 1);
    const std::string dataDirectory = (disk.path() / settings::identifier).string();

    TestShell shell(TestShell::DataFolder::program, {},
                    [&](Application& app) -> std::optional<Error> {
                      const auto page = openRunningTimer(app);
                      fillUp(disk.path());
                      typeNote(page, "auf vollem Datenträger");
                      if (!untilStoreWarning(page, true, 10s))
                        ADD_FAILURE() << "no warning on the full disk";
                      makeRoom(disk.path());
                      if (!c.closeAtOnce) expectWarningGoneInTime(page);
                      const auto question = closeOverAnyQuestion(page);
                      EXPECT_FALSE(question) << question->text;
                      return std::nullopt;
                    });
    EXPECT_EQ(shell.app().run(), 0);
    EXPECT_EQ(storedNote(dataDirectory), "auf vollem Datenträger");
  }
}

// Fills the disk that KELBO_TEST_DISK names once the timer runs, changes the note and waits for a
// signal.
// The child ends with the program's exit status.
TEST(Session, DISABLED_ChangeOnAFullDiskAndWaitForASignal) {
  int status = 0;
  {
    TestShell shell(TestShell::DataFolder::program, {},
                    [](Application& app) -> std::optional<Error> {
                      const auto page = openRunningTimer(app);
                      fillUp(std::getenv("KELBO_TEST_DISK"));
                      typeNote(page, "kurz vor dem Ende");
                      tellReady();
                      return std::nullopt;
                    });
    status = shell.app().run();
  }
  std::exit(status);
}

// A signal cannot wait for an answer: the program says on standard error what was not stored and
// why, and ends with a failure.
TEST(FullDisk, ASignalRightAfterAChangeThatMissedTheDiskEndsWithAFailureThatSaysWhy) {
  const SmallDisk disk;
  if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
  ReadySession session(
      "Session.DISABLED_ChangeOnAFullDiskAndWaitForASignal",
      {{"XDG_DATA_HOME", disk.path().string()}, {"KELBO_TEST_DISK", disk.path().string()}});
  ASSERT_TRUE(session.child().running());
  std::chrono::milliseconds took{};
  const ProcessEnd end = session.endBySigterm(1500ms, &took);
  EXPECT_LT(took, 10s);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.errorOutput.find("nicht gespeichert"), std::string::npos) << end.errorOutput;
  EXPECT_NE(end.errorOutput.find("ist voll"), std::string::npos) << end.errorOutput;
}

}  // namespace
}  // namespace kelbo
