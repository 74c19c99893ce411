// What the user is told when local storage refuses a write, in the real window: the warning stays
// over later messages until a write goes through, and a backup the store cannot hold is not loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/gtk/testing/dialogs.h"
#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"
#include "ready_session.h"
#include "temp_folder.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view storedDocument =
    "return JSON.parse(localStorage.getItem('kelbo-time-tracker'))";
constexpr std::string_view toastText =
    "return document.querySelector('#toast.on') ? "
    "document.querySelector('#toast').textContent : null";
const nlohmann::json writeWarning = "Speichern fehlgeschlagen – bitte eine Sicherung erstellen.";
constexpr std::string_view roundingTo15 = "#sRound button[data-v='15']";

testkit::PageDriver openSettings(TestShell& shell) {
  auto page = shell.openMainWindow({oneProjectOnFirstStart("einstellungen")});
  page.waitFor(trackerShown);
  page.waitFor("document.querySelector('#sRound')");
  return page;
}

TEST(RefusedStore, TheWarningStaysOverLaterMessagesUntilAWriteIsStored) {
  TestShell shell;
  const auto page = openSettings(shell);
  page.run(fillTheStore);

  for (const std::string rounding : {"15", "30"}) {
    SCOPED_TRACE(rounding);
    page.click("#sRound button[data-v='" + rounding + "']");
    page.waitFor("document.querySelector('#sRound button.on').dataset.v === '" + rounding + "'");
    // The page writes a setting a moment after the click; its message gives way once that fails.
    testkit::runEventLoopFor(1s);
    EXPECT_EQ(page.run(toastText), writeWarning);
    // Past the time a message stays.
    testkit::runEventLoopFor(3s);
    EXPECT_EQ(page.run(toastText), writeWarning);
    EXPECT_EQ(
        page.run("return JSON.parse(localStorage.getItem('kelbo-time-tracker')).settings.round"),
        0);
  }

  page.run("localStorage.removeItem('ballast')");
  page.click("#sRound button[data-v='5']");
  page.waitFor(
      "!document.querySelector('#toast.on') || document.querySelector('#toast').textContent "
      "!== " +
      writeWarning.dump());
  EXPECT_EQ(
      page.run("return JSON.parse(localStorage.getItem('kelbo-time-tracker')).settings.round"), 5);
}

// Local storage did not take the change: a close asks as on a full disk, and closes over the change
// only when told.
TEST(RefusedStore, ACloseOverARefusedChangeAsksWhyAndClosesOnlyWhenTold) {
  const struct {
    const char* name;
    InitScript stored;
    std::string_view fill;
    std::string reason;
  } cases[] = {
      {"room used up", oneProjectOnFirstStart("einstellungen"), fillTheStore, "aufgebraucht"},
      // A document whose entries the page cannot work with, too large for a copy beside it: the
      // page keeps it in its place and writes nothing over it.
      {"unreadable text kept",
       storedPageData("{ projects: [{ id: 'p1', name: 'Projekt', rate: 80 }], entries: 'keine "
                      "Liste', settings: { view: 'einstellungen', welcomed: true }, ballast: "
                      "'y'.repeat(3000000) }"),
       "", "unlesbar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestShell shell(
        TestShell::DataFolder::fresh, {}, [&c](Application& app) -> std::optional<Error> {
          auto page = openMainWindow(app, {c.stored});
          page.waitFor(trackerShown);
          page.waitFor("document.querySelector('#sRound')");
          if (!c.fill.empty()) page.run(c.fill);
          page.click(std::string(roundingTo15));
          // The page writes a setting a moment after the click.
          testkit::runEventLoopFor(1s);
          page.close();
          const auto question = awaitCloseQuestion();
          if (!question) return std::nullopt;
          EXPECT_NE(question->text.find("Die letzten Änderungen sind nicht gespeichert"),
                    std::string::npos)
              << question->text;
          EXPECT_NE(question->text.find(c.reason), std::string::npos) << question->text;
          EXPECT_NE(question->text.find("„Sichern“"), std::string::npos) << question->text;
          testkit::clickAt(testkit::dialogButtonCentre("Trotzdem schließen"));
          return std::nullopt;
        });
    EXPECT_EQ(shell.app().run(), 1);
  }
}

// Fills the store, changes a setting it then refuses and waits for a signal; the child ends with
// the program's exit status.
TEST(Session, DISABLED_ChangeWhatTheStoreRefusesAndWaitForASignal) {
  int status = 0;
  {
    TestShell shell(TestShell::DataFolder::fresh, {}, [](Application& app) -> std::optional<Error> {
      const auto page = openMainWindow(app, {oneProjectOnFirstStart("einstellungen")});
      page.waitFor(trackerShown);
      page.waitFor("document.querySelector('#sRound')");
      page.run(fillTheStore);
      page.run("document.querySelector(" + nlohmann::json(roundingTo15).dump() + ").click()");
      page.waitFor(storeWarningShown);
      tellReady();
      return std::nullopt;
    });
    status = shell.app().run();
  }
  std::exit(status);
}

TEST(RefusedStore, ASignalOverARefusedChangeEndsWithAFailureThatSaysWhy) {
  ReadySession session("Session.DISABLED_ChangeWhatTheStoreRefusesAndWaitForASignal", {});
  ASSERT_TRUE(session.child().running());
  std::chrono::milliseconds took{};
  const ProcessEnd end = session.endBySigterm(0ms, &took);
  EXPECT_LT(took, 10s);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_NE(end.errorOutput.find("nicht gespeichert"), std::string::npos) << end.errorOutput;
  EXPECT_NE(end.errorOutput.find("aufgebraucht"), std::string::npos) << end.errorOutput;
}

TEST(RefusedStore, ABackupTooLargeForTheStoreLeavesDataAndPagesAsTheyWere) {
  const TempFolder folder;
  nlohmann::json backup = {
      {"v", 1},
      {"projects",
       {{{"id", "n"},
         {"kunde", "Neu"},
         {"name", "Riesig"},
         {"rate", 50},
         {"archived", false},
         {"color", "#B49CE0"},
         {"created", 1}}}},
      {"entries", nlohmann::json::array()},
      {"settings", {{"person", "Fremd"}, {"vat", 7}}},
  };
  for (int i = 0; i < 600; ++i)
    backup["entries"].push_back({{"id", std::to_string(i)},
                                 {"pid", "n"},
                                 {"note", std::string(10000, 'n')},
                                 {"start", 1772611200000},
                                 {"end", 1772614800000}});
  const auto file = folder.path() / "Sicherung.json";
  std::ofstream(file) << backup.dump();

  TestShell shell;
  const auto page = openSettings(shell);
  const nlohmann::json before = page.run(storedDocument);
  page.chooseNextFile(file);
  page.click("#bImp");
  page.waitFor("document.querySelector('.ov [data-ok]')");
  page.click(".ov [data-ok]");
  page.waitFor("!document.querySelector('.ov') && document.querySelector('#toast.on')");
  EXPECT_EQ(page.run(toastText),
            "Sicherung nicht geladen: Sie ist zu groß für den Speicher dieses Programms. Die "
            "bisherigen Daten bleiben unverändert.");
  EXPECT_EQ(page.run(storedDocument), before);
  EXPECT_EQ(page.run("return [document.querySelector('#sPerson').value, "
                     "document.querySelector('#sVat').value]"),
            (nlohmann::json{"", "19"}));
}

}  // namespace
}  // namespace kelbo
