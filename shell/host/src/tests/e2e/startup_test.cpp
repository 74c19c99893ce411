// Start-up as the user meets it: the program itself, and the failures that end it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "app/main_window.h"
#include "child_process.h"
#include "platform/gtk/testing/dialogs.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// The folder name is spelled out instead of being taken from settings::identifier, so a change of
// identifier, which would leave users' stored data behind, fails here.
TEST(Program, StartsAndKeepsItsDataInAFolderNamedByItsIdentifier) {
  const TempFolder home;
  ChildProcess program({KELBO_PROGRAM}, {{"XDG_DATA_HOME", home.path().string()}});
  const auto storage = home.path() / "example.quorvane.kelbo-time-tracker" / "localstorage";
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  // Stops at the folder, at the program's exit or after 15 s, so an early crash does not cost the
  // full wait.
  while (!std::filesystem::is_directory(storage) && program.running() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(std::filesystem::is_directory(storage));
  EXPECT_TRUE(program.running());
}

TEST(Program, WithoutADisplayAbortsWithItsMessage) {
  ChildProcess program({KELBO_PROGRAM},
                       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
  const ProcessEnd end = program.wait();
  // The program has to die by abort(); an ordinary exit with a failure status would not satisfy
  // this.
  EXPECT_EQ(end.signal, SIGABRT);
  EXPECT_THAT(end.errorOutput, ::testing::HasSubstr("Kelbo App konnte nicht gestartet werden: "));
}

TEST(MissingRuntime, TheDialogNamesTheRuntimeLinksItsSiteAndWindowCreationFails) {
  TestShell shell(TestShell::DataFolder::fresh, "/nonexistent/webkit2gtk-4.1");
  // Set up before createWindow, because the dialog appears during that call; `seen` points to an
  // optional that is filled in by then.
  const auto seen = testkit::answerNextMessageDialog();
  const auto error = shell.app().createWindow(mainWindowSettings(shell.app()));
  ASSERT_TRUE(*seen);
  const auto& dialog = **seen;
  EXPECT_EQ(dialog.title, "Error");
  EXPECT_TRUE(dialog.errorIcon);
  EXPECT_EQ(
      dialog.text,
      "Could not find the WebKitGTK Runtime.\n\n"
      "Make sure it is installed or download it from https://webkitgtk.org/\n\n"
      "You may have it installed on another user account, but it is not available for this one.\n");
  EXPECT_EQ(dialog.links, std::vector<std::string>{"https://webkitgtk.org/"});
  EXPECT_TRUE(dialog.stayedOpenAfterLink);
  // TestShell's openWithSystem only records the address, so following the link starts no browser.
  EXPECT_EQ(shell.opened(), std::vector<std::string>{"https://webkitgtk.org/"});
  // The underscore is GTK's mnemonic marker in the button label.
  EXPECT_THAT(dialog.buttons, ::testing::ElementsAre("_OK"));
  ASSERT_TRUE(error);
  EXPECT_THAT(error->text, ::testing::HasSubstr("/nonexistent/webkit2gtk-4.1/WebKitWebProcess"));
  EXPECT_FALSE(testkit::PageDriver(shell.app(), "main").isOpen());
}

// The whole start-up on a machine without the runtime: the dialog, then the setup hook's failure.
void runWithoutRuntime() {
  // With no hook given, the shell uses setupMainWindow, so the missing runtime surfaces inside
  // run(). The dialog has to be answered for the start to go on to its failure.
  TestShell shell(TestShell::DataFolder::fresh, "/nonexistent/webkit2gtk-4.1");
  testkit::answerNextMessageDialog();
  shell.app().run();
}

TEST(MissingRuntime, StartUpEndsAsAFailedSetup) {
  // In this style the child runs the test program afresh and repeats this body up to EXPECT_EXIT,
  // instead of going on from a fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The aborted start cleans up nothing: its temporary folders go below one removed here.
  const TempFolder leftovers;
  // Copied into a string because setenv may invalidate what getenv returned; an empty optional
  // records that the variable was not set at all.
  const char* temporary = std::getenv("TMPDIR");
  const std::optional<std::string> previous =
      temporary ? std::optional<std::string>(temporary) : std::nullopt;
  setenv("TMPDIR", leftovers.path().c_str(), 1);
  EXPECT_EXIT(runWithoutRuntime(), ::testing::KilledBySignal(SIGABRT),
              "Failed to setup app: the WebKitGTK runtime is not installed");
  // Later tests share this process, and `leftovers` is about to be removed, so TMPDIR must not
  // keep pointing there.
  if (previous)
    setenv("TMPDIR", previous->c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST(Run, EndsWhenTheMainWindowHasClosed) {
  // Declared before the shell, whose hook holds a reference to it. It shows that the hook got past
  // the close, so run() did not return merely because set-up never happened.
  bool setUp = false;
  // The setup hook the program uses, with a click on the close box right after.
  TestShell shell(TestShell::DataFolder::fresh, {}, [&setUp](Application& app) {
    auto error = setupMainWindow(app);
    testkit::PageDriver(app, "main").close();
    setUp = true;
    // Handed on after the click, so a failed set-up is still reported as one.
    return error;
  });
  shell.app().run();
  EXPECT_TRUE(setUp);
  EXPECT_FALSE(testkit::PageDriver(shell.app(), "main").isOpen());
}

}  // namespace
}  // namespace kelbo
