/*
 * Assembles the program's shell for a test and provides the steps tests share: opening the window,
 * changing the timer's note, seeding or reading the stored document and waiting for warnings or
 * questions. Both constructors go through build(), which adjusts the machine's environment before
 * it makes the command table and the application. Window helpers work on the running page and keep
 * the event loop turning while they wait, whereas the storage helpers work directly on the local
 * storage database on disk. Init scripts seed data before the page reads it.
 */
#include "test_shell.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/data_folder.h"
#include "core/task_runtime.h"
#include "kelbo/build_settings.h"
#include "local_storage_file.h"
#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"

namespace kelbo {

TestShell::TestShell(DataFolder dataFolder, std::string webRuntimeDirectory, SetupHook setupHook,
                     std::optional<HubBridge> hub) {
  build(
      embeddedServedFiles(),
      [hub = std::move(hub)](const HostEnvironment& environment) {
        // Called from build() once the folders are settled, so the commands get the same data
        // directory as the application.
        return systemCommands(hub ? *hub : programHubBridge(), environment.dataDirectory);
      },
      dataFolder, std::move(webRuntimeDirectory), std::move(setupHook));
}

TestShell::TestShell(ServedFileTable files, CommandTable commands) {
  build(
      files, [commands = std::move(commands)](const HostEnvironment&) { return commands; },
      DataFolder::fresh, {}, setupMainWindow);
}

void TestShell::build(ServedFileTable files, const CommandsFor& commandsFor, DataFolder dataFolder,
                      std::string webRuntimeDirectory, SetupHook setupHook) {
  ShellBuilder shell;
  shell.registerOpenUrl();
  shell.setSetupHook(std::move(setupHook));

  Manifest manifest = build_manifest(files);
  // For DataFolder::program these data and cache folders stay in force, so a test sets
  // XDG_DATA_HOME before it constructs the shell.
  HostEnvironment environment = machineHostEnvironment(manifest.product);
  if (dataFolder == DataFolder::fresh) {
    environment.dataDirectory = (folders_.path() / "data").string();
    environment.cacheDirectory = (folders_.path() / "cache").string();
  }
  if (!webRuntimeDirectory.empty())
    environment.webRuntimeDirectory = std::move(webRuntimeDirectory);
  // Redirected for both kinds of data folder, so tests never download into the user's own folder.
  environment.downloadDirectory = downloads().string();
  // Holds `this`, so the shell must stay at its address; its declared destructor and its
  // unique_ptr member rule out moving and copying it.
  environment.openWithSystem = [this](const std::string& address) -> std::optional<Error> {
    opened_.push_back(address);
    return std::nullopt;
  };

  // Has to come after the overrides above, which the commands must see, and before the next line
  // moves the environment away.
  shell.setInvokeHandler(routeCommands(commandsFor(environment), spawnTask));
  auto built = std::move(shell).build(std::move(manifest), std::move(environment));
  if (auto* error = std::get_if<Error>(&built)) throw std::runtime_error(error->text);
  app_ = std::move(std::get<std::unique_ptr<Application>>(built));
}

// Members go in reverse order of declaration: the application first, then the list its handler
// writes to, then the folders it uses.
TestShell::~TestShell() = default;

testkit::PageDriver openMainWindow(Application& app, std::vector<InitScript> scripts) {
  WindowSettings settings = mainWindowSettings(app);
  // Added behind the scripts that mainWindowSettings already supplies.
  for (InitScript& script : scripts) settings.init_script.push_back(std::move(script));
  if (auto error = app.createWindow(std::move(settings))) throw std::runtime_error(error->text);
  return testkit::PageDriver(app, "main");
}

testkit::PageDriver openRunningTimer(Application& app) {
  auto page = openMainWindow(app, {oneProjectOnFirstStart("timer")});
  page.waitFor(trackerShown);
  // trackerShown only asks for some child of #main, so the button is waited for separately.
  page.waitFor("document.querySelector('#tBtn')");
  page.run("document.querySelector('#tBtn').click()");
  testkit::runEventLoopFor(std::chrono::seconds(2));
  return page;
}

void typeNote(const testkit::PageDriver& page, const std::string& note) {
  // Setting `value` from a script fires no event, so the input event is sent by hand. dump() turns
  // the note into a quoted, escaped literal: a"b becomes "a\"b".
  page.run("const note = document.querySelector('#tNote'); note.value = " +
           nlohmann::json(note).dump() + "; note.dispatchEvent(new Event('input'));");
}

void typeNoteWithKeys(const testkit::PageDriver& page, const std::string& note) {
  page.click("#tNote");
  // Selects the old note, so that the typed text replaces it.
  testkit::pressKeys({"ctrl+a"});
  testkit::typeText(note);
}

nlohmann::json storedDocument(const std::string& dataDirectory) {
  const auto text =
      storedTextIn(localStorageDatabase(dataDirectory), std::string(settings::storageKey));
  // Without a stored text the result is a JSON null, which storedNote tells apart from a document.
  return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

std::string storedNote(const std::string& dataDirectory) {
  const auto document = storedDocument(dataDirectory);
  // These placeholders make a comparison with the expected note fail with its reason in the
  // message.
  if (document.is_null()) return "(no document)";
  if (document["running"].is_null()) return "(no running timer)";
  return document["running"]["note"].get<std::string>();
}

void storeTenYearDocument(const std::filesystem::path& home, bool running) {
  const std::filesystem::path database =
      localStorageDatabase((home / settings::identifier).string());
  // The program may not have run below `home` yet, so the database's folder is created first.
  std::filesystem::create_directories(database.parent_path());
  const auto file = home / "ten-years.json";
  writeTenYearDocument(file, running);
  std::ifstream in(file);
  writeLocalStorage(database,
                    {{std::string(settings::storageKey), {std::istreambuf_iterator<char>(in), {}}}},
                    false);
}

bool storeWarned(const testkit::PageDriver& page) {
  return page.run("return " + std::string(storeWarningShown)) == true;
}

std::optional<std::chrono::steady_clock::duration> untilStoreWarning(
    const testkit::PageDriver& page, bool shown, std::chrono::steady_clock::duration limit) {
  const auto start = std::chrono::steady_clock::now();
  // The first check comes at once, so a state already reached returns almost zero. After that it
  // looks about every 100 ms, and the time returned can be late by about that much. A limit of
  // zero returns nothing without looking.
  while (std::chrono::steady_clock::now() - start < limit) {
    if (storeWarned(page) == shown) return std::chrono::steady_clock::now() - start;
    testkit::runEventLoopFor(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

void expectWarningGoneInTime(const testkit::PageDriver& page) {
  // Waits longer than the 10 s allowed, so a warning that goes after 12 s fails with its measured
  // time, and only one that stays reports no time.
  const auto gone = untilStoreWarning(page, false, std::chrono::seconds(15));
  EXPECT_TRUE(gone) << "the warning stayed 15 s after room was made";
  if (gone) {
    EXPECT_LE(*gone, std::chrono::seconds(10));
  }
}

std::optional<testkit::SeenMessageDialog> awaitCloseQuestion() {
  std::optional<testkit::SeenMessageDialog> seen;
  testkit::runEventLoopUntil([&seen] { return (seen = testkit::shownMessageDialog()).has_value(); },
                             std::chrono::seconds(15));
  testkit::runEventLoopFor(std::chrono::milliseconds(500));
  // Does not end the test, so callers check the result before using it.
  if (!seen) ADD_FAILURE() << "no question after the close box";
  return seen;
}

std::optional<testkit::SeenMessageDialog> closeOverAnyQuestion(const testkit::PageDriver& page) {
  page.close();
  std::optional<testkit::SeenMessageDialog> question;
  testkit::runEventLoopUntil(
      [&] { return !page.isOpen() || (question = testkit::shownMessageDialog()).has_value(); },
      std::chrono::seconds(15));
  if (question) testkit::pressInShownMessageDialog("Trotzdem schließen");
  return question;
}

InitScript storedPageData(std::string_view document) {
  return {
      "localStorage.setItem('kelbo-time-tracker', JSON.stringify(" + std::string(document) + "));",
      true};
}

InitScript oneProjectOnFirstStart(std::string_view view) {
  // A document that already exists is kept, so a restart reads what the page last stored.
  // `lastPid` has to match the id of the project above it.
  return {R"js(
if (localStorage.getItem('kelbo-time-tracker') === null) {
  localStorage.setItem('kelbo-time-tracker', JSON.stringify({
    v: 1,
    projects: [{ id: 'p1', kunde: 'Kunde', name: 'Projekt', rate: 80, archived: false, color: '#B49CE0', created: Date.now() }],
    entries: [],
    running: null,
    settings: { person: '', firma: '', round: 0, vat: 19, view: )js" +
              nlohmann::json(view).dump() + R"js(, welcomed: true, lastPid: 'p1' },
  }));
}
)js",
          true};
}

}  // namespace kelbo
