// What the user is told when local storage refuses a write, in the real window: the warning stays
// over later messages until a write goes through, and a backup the store cannot hold is not loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/gtk/testing/event_loop.h"
#include "temp_folder.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view storedText = "return localStorage.getItem('kelbo-time-tracker')";
constexpr std::string_view toastText =
    "return document.querySelector('#toast.on') ? "
    "document.querySelector('#toast').textContent : null";
const nlohmann::json writeWarning = "Speichern fehlgeschlagen – bitte eine Sicherung erstellen.";

testkit::PageDriver openSettings(TestShell& shell) {
  auto page = shell.openMainWindow({oneProjectOnFirstStart("einstellungen")});
  page.waitFor(trackerShown);
  page.waitFor("document.querySelector('#sRound')");
  return page;
}

TEST(RefusedStore, TheWarningStaysOverLaterMessagesUntilAWriteIsStored) {
  TestShell shell;
  const auto page = openSettings(shell);
  // Ballast that leaves the document no room to change: the largest item the store still takes.
  page.run(R"js(
    let low = 0, high = 6 * 1024 * 1024;
    while (low < high) {
      const size = Math.ceil((low + high) / 2);
      try { localStorage.setItem('ballast', 'x'.repeat(size)); low = size; } catch { high = size - 1; }
    }
    localStorage.setItem('ballast', 'x'.repeat(low));
  )js");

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
  const nlohmann::json before = page.run(storedText);
  page.chooseNextFile(file);
  page.click("#bImp");
  page.waitFor("document.querySelector('.ov [data-ok]')");
  page.click(".ov [data-ok]");
  page.waitFor("!document.querySelector('.ov') && document.querySelector('#toast.on')");
  EXPECT_EQ(page.run(toastText),
            "Sicherung nicht geladen: Sie ist zu groß für den Speicher dieses Programms. Die "
            "bisherigen Daten bleiben unverändert.");
  EXPECT_EQ(page.run(storedText), before);
  EXPECT_EQ(page.run("return [document.querySelector('#sPerson').value, "
                     "document.querySelector('#sVat').value]"),
            (nlohmann::json{"", "19"}));
}

}  // namespace
}  // namespace kelbo
