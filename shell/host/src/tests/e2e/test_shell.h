// The shell as the program assembles it, for end-to-end tests in a real window.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "app/main_window.h"
#include "core/kv_fetch_command.h"
#include "core/shell.h"
#include "platform/gtk/testing/dialogs.h"
#include "platform/gtk/testing/page_driver.h"
#include "temp_folder.h"

namespace kelbo {

// Creates the main window as the setup hook does, with `scripts` as further init_script entries.
testkit::PageDriver openMainWindow(Application& app, std::vector<InitScript> scripts = {});

// Served from the real table, with the program's command routing and navigation rule; the web view
// keeps its data and downloads in fresh folders, and addresses for the system's handler are only
// recorded.
class TestShell {
 public:
  enum class DataFolder {
    fresh,
    program,  // where the program keeps it, below $XDG_DATA_HOME
  };

  // `webRuntimeDirectory` is where WebKitGTK's helper processes are looked for, empty for where
  // they are installed.
  // `hub` stands in for the program's hub bridge when given.
  explicit TestShell(DataFolder dataFolder = DataFolder::fresh,
                     std::string webRuntimeDirectory = {}, SetupHook setupHook = setupMainWindow,
                     std::optional<HubBridge> hub = std::nullopt);
  // Serves `files` in place of the real table (fixture pages on the window's own origin) and routes
  // page commands with `commands` (stand-ins for the system's own), in a fresh data folder.
  TestShell(ServedFileTable files, CommandTable commands);
  ~TestShell();

  Application& app() { return *app_; }
  testkit::PageDriver openMainWindow(std::vector<InitScript> scripts = {}) {
    return kelbo::openMainWindow(*app_, std::move(scripts));
  }

  const std::vector<std::string>& opened() const { return opened_; }
  std::filesystem::path downloads() const { return folders_.path() / "downloads"; }

 private:
  // The page commands for the environment the shell runs in.
  using CommandsFor = std::function<CommandTable(const HostEnvironment& environment)>;
  void build(ServedFileTable files, const CommandsFor& commandsFor, DataFolder dataFolder,
             std::string webRuntimeDirectory, SetupHook setupHook);

  TempFolder folders_;
  std::vector<std::string> opened_;
  std::unique_ptr<Application> app_;
};

// An init script that stores `document` (a script object literal) as the page's data before the
// page reads it; what the document leaves out, the page fills with its defaults.
InitScript storedPageData(std::string_view document);

// On a first start only: one project (id "p1", "Kunde", "Projekt", 80 €) and the welcome already
// seen, so that `view` (a page name such as "timer") shows at once.
InitScript oneProjectOnFirstStart(std::string_view view);

// The main window on the timer page with the timer of "Projekt" running, long enough for the
// engine to have committed the start to the disk.
testkit::PageDriver openRunningTimer(Application& app);
// Changes the running timer's note as typing does; the page stores it a moment later.
void typeNote(const testkit::PageDriver& page, const std::string& note);
// Replaces the running timer's note with `note`, typed with the keyboard of the X display.
void typeNoteWithKeys(const testkit::PageDriver& page, const std::string& note);
// The note of the running timer in the document the program left in `dataDirectory`, as a restart
// reads it; read once the program has ended.
std::string storedNote(const std::string& dataDirectory);

// The document the program left in `dataDirectory`, as a restart reads it; read once the program
// has ended.
nlohmann::json storedDocument(const std::string& dataDirectory);

// Stores the ten-year document of the page benchmark (about 2.7 million characters, all of them
// Latin-1) where the program keeps its data below `home`; `running` keeps its running timer.
void storeTenYearDocument(const std::filesystem::path& home, bool running);

// A page script that fills local storage up with ballast: the largest item the store still takes.
inline constexpr std::string_view fillTheStore = R"js(
  let low = 0, high = 6 * 1024 * 1024;
  while (low < high) {
    const size = Math.ceil((low + high) / 2);
    try { localStorage.setItem('ballast', 'x'.repeat(size)); low = size; } catch { high = size - 1; }
  }
  localStorage.setItem('ballast', 'x'.repeat(low));
)js";

// The question the close box asked, once it is on screen and painted where a click lands; nothing,
// and a test failure, when none comes within 15 s.
std::optional<testkit::SeenMessageDialog> awaitCloseQuestion();

// Closes the window with its close box. A question about changes not stored keeps the window open:
// it is answered with "Trotzdem schließen", so that the program ends, and returned.
std::optional<testkit::SeenMessageDialog> closeOverAnyQuestion(const testkit::PageDriver& page);

// The page is the time tracker, shown.
inline constexpr std::string_view trackerShown =
    "location.href === 'kelbo://localhost/kelbo-time-tracker/index.html' && "
    "document.querySelector('#main') && document.querySelector('#main').childElementCount > 0";

// The page's standing warning that its changes are not stored is on screen.
inline constexpr std::string_view storeWarningShown =
    "document.querySelector('#toast').classList.contains('on') && "
    "document.querySelector('#toast').textContent === "
    "'Speichern fehlgeschlagen – bitte eine Sicherung erstellen.'";
bool storeWarned(const testkit::PageDriver& page);
// Waits up to `limit` for the warning to be `shown` or gone; returns how long it took, nothing when
// it did not come to that.
std::optional<std::chrono::steady_clock::duration> untilStoreWarning(
    const testkit::PageDriver& page, bool shown, std::chrono::steady_clock::duration limit);
// Expects the warning to go within 10 s, as the page writes its change again on its own once room
// is made.
void expectWarningGoneInTime(const testkit::PageDriver& page);

}  // namespace kelbo
