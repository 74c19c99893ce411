// A click while the window closes, after the page has said what it holds: the page takes no further
// change, so that the document the program found on the disk is the one the page shows last. A
// close never ends with success over a change the page took and the disk lacks.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "child_process.h"
#include "core/data_folder.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/testing/dialogs.h"
#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"
#include "temp_folder.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view shownLine = "page left showing: ";

struct ClickedClose {
  testkit::PageDriver page;
  // What the page told: "asked" once asked what it holds, then what it shows as it is left, the
  // timer "running" or "stopped".
  std::shared_ptr<std::vector<std::string>> shown;
};

// Opens the ten-year document with its timer running, fills local storage up to the last 20
// characters, presses the pointer on Stop, has `close` start the window's close, and lets go of the
// pointer the moment the page has been asked what it holds: the click lands while the page answers
// and the program looks for that on the disk. Stopping adds an entry, which the store then refuses.
ClickedClose closeAndClickStop(Application& app,
                               const std::function<void(const testkit::PageDriver&)>& close) {
  const auto page = openMainWindow(app);
  page.waitFor(trackerShown, 30s);
  page.waitFor("document.querySelector('#tBtn.stop')");
  page.run(fillTheStore);
  page.run("localStorage.setItem('ballast', localStorage.getItem('ballast').slice(20))");
  testkit::runEventLoopFor(1s);
  auto heard = page.listenToPage();
  const std::string tell = "window.webkit.messageHandlers.kelboTest.postMessage";
  page.run("document.addEventListener(" + nlohmann::json(settings::saveNowEvent).dump() +
           ", () => " + tell +
           "('asked'));"
           "addEventListener('pagehide', () => " +
           tell + "(document.querySelector('#tBtn.stop') ? 'running' : 'stopped'))");
  testkit::pressAt(page.screenPointOf("#tBtn"));
  close(page);
  testkit::runEventLoopUntil([&] { return !heard->empty(); }, 10s);
  testkit::release();
  return {page, heard};
}

// The timer in the document the program left below `home`, as the page names it.
std::string storedTimer(const std::filesystem::path& home) {
  const auto document = storedDocument((home / settings::identifier).string());
  if (document.is_null()) return "no document";
  return document["running"].is_null() ? "stopped" : "running";
}

TEST(ChangeDuringClose, TheCloseBoxEndsWithSuccessOnlyOverWhatThePageShowsLast) {
  const TempFolder home;
  storeTenYearDocument(home.path(), true);
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);

  std::shared_ptr<std::vector<std::string>> shown;
  bool asked = false;
  TestShell shell(
      TestShell::DataFolder::program, {}, [&](Application& app) -> std::optional<Error> {
        const auto clicked =
            closeAndClickStop(app, [](const testkit::PageDriver& page) { page.close(); });
        shown = clicked.shown;
        // A change that did not reach the disk may be told instead.
        testkit::runEventLoopUntil(
            [&] {
              return !clicked.page.isOpen() || (asked = testkit::shownMessageDialog().has_value());
            },
            15s);
        if (asked) testkit::pressInShownMessageDialog("Trotzdem schließen");
        return std::nullopt;
      });
  const int status = shell.app().run();
  ASSERT_TRUE(shown && shown->size() == 2) << "the page was not asked, or not left";
  if (asked) {
    EXPECT_EQ(status, 1);
  } else {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(storedTimer(home.path()), shown->back());
  }
}

// The same with a signal to the program; the child says on standard error what the page showed
// last and ends with the program's exit status.
TEST(Session, DISABLED_SignalAndClickStop) {
  int status = 0;
  std::shared_ptr<std::vector<std::string>> shown;
  {
    TestShell shell(TestShell::DataFolder::program, {},
                    [&](Application& app) -> std::optional<Error> {
                      shown = closeAndClickStop(app, [](const testkit::PageDriver&) {
                                kill(getpid(), SIGTERM);
                              }).shown;
                      return std::nullopt;
                    });
    status = shell.app().run();
  }
  if (shown && shown->size() == 2)
    std::fprintf(stderr, "%s%s\n", std::string(shownLine).c_str(), shown->back().c_str());
  std::exit(status);
}

TEST(ChangeDuringClose, ASignalEndsWithSuccessOnlyOverWhatThePageShowsLast) {
  const TempFolder home;
  storeTenYearDocument(home.path(), true);
  const ProcessEnd end = runTestInChild("Session.DISABLED_SignalAndClickStop",
                                        {{"XDG_DATA_HOME", home.path().string()}});
  const auto at = end.errorOutput.find(shownLine);
  ASSERT_NE(at, std::string::npos) << "the page was not left: " << end.errorOutput;
  const bool shownRunning = end.errorOutput.compare(at + shownLine.size(), 7, "running") == 0;
  if (end.exitCode == 1) {
    EXPECT_NE(end.errorOutput.find("nicht gespeichert"), std::string::npos) << end.errorOutput;
  } else {
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(storedTimer(home.path()), shownRunning ? "running" : "stopped") << end.errorOutput;
  }
}

}  // namespace
}  // namespace kelbo
