// The close box on a full disk: the window stays open with the page's warning and a question, and
// only closes over the lost change when the user says so; the change counts as lost only if the
// page has not got it to the disk by then.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "kelbo/build_settings.h"
#include "platform/gtk/testing/dialogs.h"
#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"
#include "small_disk.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// Counts in window.closesCalledOff the events on the page's document that call a close off.
const std::string closesCalledOffCounted =
    "window.closesCalledOff = 0; document.addEventListener(" +
    nlohmann::json(settings::closeCalledOffEvent).dump() +
    ", () => { window.closesCalledOff += 1; });";

TEST(UnsavedClose, TheCloseBoxKeepsTheWindowOpenAndAsksWhileTheLastChangeIsNotOnTheDisk) {
  const SmallDisk disk;
  if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
  setenv("XDG_DATA_HOME", disk.path().c_str(), 1);

  TestShell shell(TestShell::DataFolder::program, {},
                  [&disk](Application& app) -> std::optional<Error> {
                    auto page = openMainWindow(app, {oneProjectOnFirstStart("timer")});
                    page.waitFor(trackerShown);
                    page.waitFor("document.querySelector('#tBtn')");
                    testkit::runEventLoopFor(2s);

                    page.run(closesCalledOffCounted);
                    fillUp(disk.path());
                    page.click("#tBtn");
                    testkit::runEventLoopFor(1500ms);
                    page.close();
                    const auto question = awaitCloseQuestion();
                    if (!question) return std::nullopt;
                    EXPECT_EQ(question->title, settings::productName);
                    EXPECT_NE(question->text.find("Die letzten Änderungen sind nicht gespeichert"),
                              std::string::npos)
                        << question->text;
                    EXPECT_NE(question->text.find("ist voll"), std::string::npos) << question->text;
                    EXPECT_EQ(question->buttons,
                              (std::vector<std::string>{"Trotzdem schließen", "Offen lassen"}));
                    testkit::keepScreen("unsaved-close-question");

                    testkit::clickAt(testkit::dialogButtonCentre("Offen lassen"));
                    EXPECT_FALSE(testkit::shownMessageDialog());
                    EXPECT_TRUE(page.isOpen());
                    // The page hears that the close is called off, so it takes changes again.
                    page.waitFor("window.closesCalledOff === 1", 5s);
                    page.waitFor(storeWarningShown, 10s);
                    // Still running: the change is the one the page keeps trying to store.
                    EXPECT_EQ(page.run("return document.querySelector('#tProj').disabled"), true);

                    page.close();
                    if (!awaitCloseQuestion()) return std::nullopt;
                    testkit::clickAt(testkit::dialogButtonCentre("Trotzdem schließen"));
                    return std::nullopt;
                  });
  // Closed over a change that is not on the disk: the program ends with a failure.
  EXPECT_EQ(shell.app().run(), 1);
}

TEST(UnsavedClose, ClosingAnywayOnceThePageHasSinceBroughtTheChangeToTheDiskClosesAsStored) {
  const SmallDisk disk;
  if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
  setenv("XDG_DATA_HOME", disk.path().c_str(), 1);
  const std::string dataDirectory = (disk.path() / settings::identifier).string();
  const std::string note = "vor dem Schließen gerettet";

  TestShell shell(
      TestShell::DataFolder::program, {}, [&](Application& app) -> std::optional<Error> {
        const auto page = openRunningTimer(app);
        fillUp(disk.path());
        typeNote(page, note);
        testkit::runEventLoopFor(1s);
        page.close();
        const auto question = awaitCloseQuestion();
        if (!question) return std::nullopt;
        EXPECT_NE(question->text.find("ist voll"), std::string::npos) << question->text;

        // While the question is open, the page writes its change again until it is on the disk.
        makeRoom(disk.path());
        const auto stored = [&] { return storedNote(dataDirectory) == note; };
        for (const auto until = std::chrono::steady_clock::now() + 30s;
             !stored() && std::chrono::steady_clock::now() < until;)
          testkit::runEventLoopFor(250ms);
        EXPECT_TRUE(stored()) << "the change did not reach the disk in 30 s after room was made";
        testkit::clickAt(testkit::dialogButtonCentre("Trotzdem schließen"));
        return std::nullopt;
      });
  EXPECT_EQ(shell.app().run(), 0);
  EXPECT_EQ(storedNote(dataDirectory), note);
}

}  // namespace
}  // namespace kelbo
