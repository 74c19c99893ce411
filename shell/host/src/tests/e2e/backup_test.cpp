// The backup file through the real window: saved as a download, loaded on another data folder
// through the file chooser, and still there after a restart. Each start is a child process running
// one of the DISABLED_ sessions below; the backup file travels between them in KELBO_TEST_BACKUP.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// On the first start only: two projects, an entry, a timer running for an hour, settings that
// differ from the defaults in every member, and the settings page shown.
constexpr std::string_view seedScript = R"js(
if (localStorage.getItem('kelbo-time-tracker') === null) {
  const hour = 3600000;
  localStorage.setItem('kelbo-time-tracker', JSON.stringify({
    v: 1,
    projects: [
      { id: 'film', kunde: 'Musterkunde GmbH', name: 'Imagefilm', rate: 85, archived: false, color: '#B49CE0', created: 1 },
      { id: 'web', kunde: '', name: 'Website „neu“', rate: 0, archived: true, color: '#7CC4FF', created: 2 },
    ],
    entries: [{ id: 'e1', pid: 'film', note: 'Schnitt', start: Date.now() - 5 * hour, end: Date.now() - 3 * hour }],
    running: { pid: 'film', note: 'Dreh', start: Date.now() - hour },
    settings: { person: 'Eva Muster', firma: 'Eigene Firma', round: 15, vat: 7, view: 'einstellungen', welcomed: true, lastPid: 'film' },
  }));
}
)js";

constexpr std::string_view storedText = "return localStorage.getItem('kelbo-time-tracker')";
constexpr std::string_view settingsPage = "document.querySelector('#bImp')";

std::filesystem::path backupFile() {
  const char* path = std::getenv("KELBO_TEST_BACKUP");
  if (!path) throw std::runtime_error("KELBO_TEST_BACKUP is not set");
  return path;
}

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A document as its members stand, in their order: the page stores it in a form of its own.
nlohmann::ordered_json documentIn(const std::string& json) {
  return nlohmann::ordered_json::parse(json);
}

// Saves the seeded data as a backup file through "Sichern" and copies the download to
// KELBO_TEST_BACKUP.
TEST(BackupSession, DISABLED_SaveABackup) {
  TestShell shell;
  const auto page = shell.openMainWindow({{std::string(seedScript), true}});
  page.waitFor(trackerShown);
  page.waitFor(settingsPage);
  const std::string date = page.run(
      "const d = new Date(); const two = (n) => String(n).padStart(2, '0');"
      "return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate())");
  const auto download = shell.downloads() / ("Kelbo Time Tracker Sicherung " + date + ".json");
  const std::string stored = page.run(storedText);

  page.click("#bExp");
  std::string content;
  ASSERT_TRUE(testkit::runEventLoopUntil([&] {
    content = contentOf(download);
    return !content.empty() && content.back() == '}';
  })) << content;
  EXPECT_EQ(content.rfind("{\n  \"v\": 1,\n  \"projects\": [\n    {\n", 0), 0u) << content;
  EXPECT_EQ(documentIn(content), documentIn(stored));
  // The toast names the file once the program reports it written.
  page.waitFor("document.querySelector('#toast').textContent.startsWith('Datei geladen: ')");
  EXPECT_EQ(page.run("return document.querySelector('#toast').textContent"),
            "Datei geladen: Kelbo Time Tracker Sicherung " + date + ".json – in " +
                shell.downloads().string());
  std::filesystem::copy_file(download, backupFile());
}

// On an empty data folder: loads KELBO_TEST_BACKUP through "Laden" and the file chooser, once
// cancelled and once confirmed.
TEST(BackupSession, DISABLED_LoadTheBackup) {
  TestShell shell(TestShell::DataFolder::program);
  const auto page = shell.openMainWindow();
  page.waitFor(trackerShown);
  ASSERT_EQ(page.run("const doc = JSON.parse(localStorage.getItem('kelbo-time-tracker'));"
                     "return doc ? doc.projects.length + doc.entries.length : 0"),
            0);
  // A first start: the welcome goes by itself, then to the settings page.
  page.waitFor("document.querySelector('#splash').hidden");
  page.click("#nav button[data-p='einstellungen']");
  page.waitFor(settingsPage);

  // The same file twice: each choice asks.
  for (const bool confirm : {false, true}) {
    const auto chooser = page.chooseNextFile(backupFile());
    page.click("#bImp");
    ASSERT_TRUE(testkit::runEventLoopUntil([&] { return chooser->has_value(); }));
    EXPECT_EQ((*chooser)->mimeTypes, std::vector<std::string>{"application/json"});
    EXPECT_FALSE((*chooser)->multiple);
    page.waitFor("document.querySelector('.ov [data-ok]')");
    EXPECT_EQ(page.run("return document.querySelector('.ov .bd').textContent"),
              "2 Projekte und 1 Einträge ersetzen die aktuellen Daten.");
    page.click(confirm ? ".ov [data-ok]" : ".ov [data-x]");
    page.waitFor("!document.querySelector('.ov')");
  }

  EXPECT_EQ(page.run("return document.querySelector('#toast').textContent"), "Sicherung geladen");
  EXPECT_EQ(documentIn(page.run(storedText).get<std::string>()),
            documentIn(contentOf(backupFile())));
  EXPECT_EQ(page.run("return document.querySelector('#sPerson').value"), "Eva Muster");
  EXPECT_EQ(page.run("return document.querySelector('#sVat').value"), "7");
  EXPECT_TRUE(page.run("return !document.querySelector('#barLive').hidden").get<bool>());
  const std::string title = page.run("return document.title");
  EXPECT_EQ(title.rfind("● 01:00:", 0), 0u) << title;
}

// After a restart on the same data folder: the loaded data, the run still going.
TEST(BackupSession, DISABLED_ExpectTheBackupsData) {
  TestShell shell(TestShell::DataFolder::program);
  const auto page = shell.openMainWindow();
  page.waitFor(trackerShown);
  page.waitFor(settingsPage);
  EXPECT_EQ(documentIn(page.run(storedText).get<std::string>()),
            documentIn(contentOf(backupFile())));
  EXPECT_EQ(page.run("return document.querySelector('#sFirma').value"), "Eigene Firma");
  EXPECT_EQ(page.run("return document.querySelector('#sRound button.on').textContent"), "15 Min");
  EXPECT_EQ(page.run("return document.querySelector('#barLive span').textContent.slice(0, 12)"),
            "Imagefilm · ");
}

void expectPassed(const ProcessEnd& end) {
  EXPECT_EQ(end.exitCode, 0) << end.errorOutput;
  EXPECT_EQ(end.signal, 0);
}

TEST(Backup, SavedThenLoadedOnAnEmptyDataFolderAndKeptAfterARestart) {
  const TempFolder folders;
  const std::string backup = (folders.path() / "sicherung.json").string();
  const EnvironmentChanges saving{{"KELBO_TEST_BACKUP", backup}};
  expectPassed(runTestInChild("BackupSession.DISABLED_SaveABackup", saving));
  ASSERT_TRUE(std::filesystem::exists(backup));

  const EnvironmentChanges empty{{"KELBO_TEST_BACKUP", backup},
                                 {"XDG_DATA_HOME", (folders.path() / "data").string()},
                                 {"XDG_CACHE_HOME", (folders.path() / "cache").string()}};
  expectPassed(runTestInChild("BackupSession.DISABLED_LoadTheBackup", empty));
  expectPassed(runTestInChild("BackupSession.DISABLED_ExpectTheBackupsData", empty));
}

}  // namespace
}  // namespace kelbo
