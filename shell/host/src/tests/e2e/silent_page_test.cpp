// A page that does not answer as its window closes may hold a change it never stored: the close box
// asks whether to wait on, and a signal ends the program with a failure that says so.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/testing/dialogs.h"
#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"
#include "ready_session.h"
#include "temp_folder.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view note = "kurz vor dem Hänger";

// The page is busy for `seconds` from a moment on, before it stores the note typed just now (a
// quarter of a second after typing); the moment lets the driver hear that its script ran. Returns
// once the page is busy.
void changeTheNoteAndHang(const testkit::PageDriver& page, int seconds) {
  typeNote(page, std::string(note));
  page.run("setTimeout(() => { const end = Date.now() + " + std::to_string(seconds * 1000) +
           "; while (Date.now() < end); }, 100)");
  testkit::runEventLoopFor(300ms);
}

TEST(SilentPage, TheCloseBoxAsksAndClosesOnlyOnceThePageHasStoredOrWhenTold) {
  const struct {
    std::string button;
    int busySeconds;
    int status;
  } cases[] = {
      // The page answers once it is done, and its note is on the disk then.
      {"Weiter warten", 6, 0},
      {"Trotzdem schließen", 30, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const TempFolder home;
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const std::string dataDirectory = (home.path() / settings::identifier).string();

    TestShell shell(
        TestShell::DataFolder::program, {}, [&](Application& app) -> std::optional<Error> {
          const auto page = openRunningTimer(app);
          changeTheNoteAndHang(page, c.busySeconds);
          const auto closed = Clock::now();
          page.close();
          const auto question = awaitCloseQuestion();
          if (!question) return std::nullopt;
          EXPECT_LT(Clock::now() - closed, 5s);
          EXPECT_EQ(question->title, settings::productName);
          EXPECT_NE(question->text.find("Die Seite antwortet nicht."), std::string::npos)
              << question->text;
          EXPECT_NE(question->text.find("vielleicht nicht gespeichert"), std::string::npos)
              << question->text;
          EXPECT_EQ(question->buttons,
                    (std::vector<std::string>{"Trotzdem schließen", "Weiter warten"}));
          if (c.status == 0) testkit::keepScreen("silent-page-question");
          testkit::clickAt(testkit::dialogButtonCentre(c.button));
          if (c.status == 0) {
            // While it waits on, the close box asks again at once.
            const auto waiting = Clock::now();
            page.close();
            const auto again = awaitCloseQuestion();
            EXPECT_LT(Clock::now() - waiting, 1500ms);
            if (again) testkit::clickAt(testkit::dialogButtonCentre(c.button));
          }
          return std::nullopt;
        });
    EXPECT_EQ(shell.app().run(), c.status);
    if (c.status == 0) {
      EXPECT_EQ(storedNote(dataDirectory), note);
    }
  }
}

// Changes the note, has the page hang for 30 s and waits for a signal; the child ends with the
// program's exit status.
TEST(Session, DISABLED_ChangeTheNoteHangAndWaitForASignal) {
  int status = 0;
  {
    TestShell shell(TestShell::DataFolder::program, {},
                    [](Application& app) -> std::optional<Error> {
                      const auto page = openRunningTimer(app);
                      changeTheNoteAndHang(page, 30);
                      tellReady();
                      return std::nullopt;
                    });
    status = shell.app().run();
  }
  std::exit(status);
}

// As above, but the close box has asked first and the user waits on.
TEST(Session, DISABLED_ChangeTheNoteHangCloseWaitOnAndWaitForASignal) {
  int status = 0;
  {
    TestShell shell(
        TestShell::DataFolder::program, {}, [](Application& app) -> std::optional<Error> {
          const auto page = openRunningTimer(app);
          changeTheNoteAndHang(page, 30);
          page.close();
          if (awaitCloseQuestion()) {
            testkit::clickAt(testkit::dialogButtonCentre("Weiter warten"));
            testkit::runEventLoopUntil([] { return !testkit::shownMessageDialog(); }, 5s);
          }
          tellReady();
          return std::nullopt;
        });
    status = shell.app().run();
  }
  std::exit(status);
}

// The lines of the program's own on standard error: those that begin with its name.
std::vector<std::string> programLines(const std::string& errorOutput) {
  std::vector<std::string> lines;
  std::istringstream in(errorOutput);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(settings::productName)) lines.push_back(line);
  return lines;
}

// The seconds a line says the page was waited for.
std::optional<int> waitedSeconds(const std::string& line) {
  std::smatch seconds;
  if (!std::regex_search(line, seconds, std::regex("nach (\\d+) Sekunden"))) return std::nullopt;
  return std::stoi(seconds[1]);
}

TEST(SilentPage, ASignalEndsWithOneLineThatSaysThePageDidNotAnswerSinceItWasAsked) {
  const struct {
    std::string session;
    std::chrono::milliseconds settle;  // from the session's readiness to the signal
    int fewestSeconds;
    int mostSeconds;
  } cases[] = {
      // Asked by the signal: the page is given its 2 s.
      {"Session.DISABLED_ChangeTheNoteHangAndWaitForASignal", 500ms, 2, 2},
      // Asked by the close box: 2 s until its question, then 5 s of waiting on.
      {"Session.DISABLED_ChangeTheNoteHangCloseWaitOnAndWaitForASignal", 5s, 7, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.session);
    const TempFolder home;
    ReadySession session(c.session, {{"XDG_DATA_HOME", home.path().string()}});
    ASSERT_TRUE(session.child().running());
    std::chrono::milliseconds took{};
    const ProcessEnd end = session.endBySigterm(c.settle, &took);
    EXPECT_LT(took, 10s);
    EXPECT_EQ(end.exitCode, 1);
    const auto lines = programLines(end.errorOutput);
    ASSERT_EQ(lines.size(), 1u) << end.errorOutput;
    EXPECT_NE(lines[0].find("vielleicht nicht gespeichert"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("nicht geantwortet"), std::string::npos) << lines[0];
    const auto seconds = waitedSeconds(lines[0]);
    ASSERT_TRUE(seconds) << lines[0];
    EXPECT_GE(*seconds, c.fewestSeconds) << lines[0];
    EXPECT_LE(*seconds, c.mostSeconds) << lines[0];
  }
}

}  // namespace
}  // namespace kelbo
