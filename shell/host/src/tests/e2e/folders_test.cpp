// Where the program keeps its data and its cache, and how its window looks under a German locale.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/main_window.h"
#include "child_process.h"
#include "platform/gtk/application_state.h"
#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::string_view identifier = "example.quorvane.kelbo-time-tracker";

bool waitWhileRunning(ChildProcess& program, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!done() && program.running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  return done();
}

struct FolderCase {
  std::string name;
  // Relative to the case's folder; empty leaves the variable unset.
  std::string dataHome, cacheHome;
  // Where the data and the cache are expected, relative to the case's folder.
  std::string dataFolder, cacheFolder;
};

// The program's start in a working folder of its own, with HOME in the case's folder.
TEST(Program, KeepsDataAndCacheInTheXdgFoldersIgnoringRelativeValues) {
  const FolderCase cases[] = {
      {"absolute values", "/data", "/cache", "data", "cache"},
      {"unset", "", "", "home/.local/share", "home/.cache"},
      {"relative values", "data", "cache", "home/.local/share", "home/.cache"},
  };
  for (const FolderCase& folderCase : cases) {
    SCOPED_TRACE(folderCase.name);
    const TempFolder root;
    const fs::path working = root.path() / "working";
    fs::create_directories(working);
    fs::create_directories(root.path() / "home");
    const auto variable = [&root](const std::string& value) -> std::optional<std::string> {
      if (value.empty()) return std::nullopt;
      return value.starts_with('/') ? (root.path().string() + value) : value;
    };
    ChildProcess program({KELBO_PROGRAM},
                         {{"HOME", (root.path() / "home").string()},
                          {"XDG_DATA_HOME", variable(folderCase.dataHome)},
                          {"XDG_CACHE_HOME", variable(folderCase.cacheHome)}},
                         working.string());
    const fs::path data = root.path() / folderCase.dataFolder / identifier;
    const fs::path cache = root.path() / folderCase.cacheFolder / identifier;
    EXPECT_TRUE(waitWhileRunning(program, [&] {
      return fs::is_directory(data / "localstorage") && fs::is_directory(cache);
    }));
    EXPECT_TRUE(program.running());
    // The data folder holds data only, and neither folder lands below the working folder.
    // (The graphics library of the web process keeps its own cache where the variable says.)
    EXPECT_FALSE(fs::exists(data / "cache"));
    EXPECT_FALSE(fs::exists(working / "data"));
    EXPECT_FALSE(fs::exists(working / "cache" / identifier));
  }
}

// The colour the main window paints before its page does, read from GTK itself.
TEST(Session, DISABLED_ExpectTheDarkBackgroundUnderAGermanNumberFormat) {
  TestShell shell;
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  ASSERT_FALSE(shell.app().createWindow(mainWindowSettings(shell.app())));
  GtkWidget* window = GTK_WIDGET(shell.app().platformState().windows.at("main")->window());
  GdkRGBA* color = nullptr;
  gtk_style_context_get(gtk_widget_get_style_context(window), GTK_STATE_FLAG_NORMAL,
                        GTK_STYLE_PROPERTY_BACKGROUND_COLOR, &color, nullptr);
  ASSERT_TRUE(color);
  EXPECT_EQ(std::lround(color->red * 255), 0x1C);
  EXPECT_EQ(std::lround(color->green * 255), 0x1C);
  EXPECT_EQ(std::lround(color->blue * 255), 0x1E);
  EXPECT_EQ(color->alpha, 1.0);
  gdk_rgba_free(color);
}

TEST(GermanLocale, TheWindowBackgroundIsTheProgramsDarkColour) {
  const ProcessEnd end =
      runTestInChild("Session.DISABLED_ExpectTheDarkBackgroundUnderAGermanNumberFormat",
                     {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "de_DE.UTF-8"}});
  EXPECT_EQ(end.exitCode, 0);
}

}  // namespace
}  // namespace kelbo
