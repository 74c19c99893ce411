// Local storage takes a write in memory even when its database cannot, and reads it back for the
// rest of the session; the page learns from the program whether its changes reached the disk.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glib.h>

#include "core/data_folder.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/testing/event_loop.h"
#include "platform/sqlite/stored_text_digest.h"
#include "temp_folder.h"
#include "test_shell.h"

namespace kelbo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view warningShown =
    "document.querySelector('#toast').classList.contains('on') && "
    "document.querySelector('#toast').textContent === "
    "'Speichern fehlgeschlagen – bitte eine Sicherung erstellen.'";

void typeNote(const testkit::PageDriver& page, const std::string& note) {
  page.run("const note = document.querySelector('#tNote'); note.value = '" + note +
           "'; note.dispatchEvent(new Event('input'));");
}

// Writes zeros into `file` until the file system has no room left.
void fillUp(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  const std::vector<char> block(64 * 1024);
  while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
}

std::string sha256Of(const std::string& text) {
  char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, text.data(),
                                               static_cast<gssize>(text.size()));
  std::string result(digest);
  g_free(digest);
  return result;
}

TEST(FullDisk, ChangesThatMissTheDiskWarnUntilOneReachesItAgain) {
  // A small file system of the test's own, in a mount namespace that ends with the test process.
  const TempFolder home;
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", home.path().c_str(), "tmpfs", 0, "size=2m") != 0)
    GTEST_SKIP() << "a small file system of its own needs a mount namespace (root)";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  const std::string dataDirectory = (home.path() / settings::identifier).string();
  const fs::path filler = home.path() / "filler";

  std::string lastText;
  TestShell shell(
      TestShell::DataFolder::program, {}, [&](Application& app) -> std::optional<Error> {
        const auto page = openMainWindow(app, {oneProjectOnFirstStart("timer")});
        page.waitFor(trackerShown);
        page.waitFor("document.querySelector('#tBtn')");
        testkit::runEventLoopFor(std::chrono::seconds(2));

        fillUp(filler);
        page.run("document.querySelector('#tBtn').click()");
        page.waitFor(warningShown, std::chrono::seconds(10));
        // A later change that misses the disk too leaves the warning where it is.
        typeNote(page, "erste Notiz");
        testkit::runEventLoopFor(std::chrono::seconds(4));
        EXPECT_EQ(page.run(std::string("return ") + std::string(warningShown)), true);

        fs::remove(filler);
        typeNote(page, "zweite Notiz");
        page.waitFor("!document.querySelector('#toast').classList.contains('on')",
                     std::chrono::seconds(15));
        lastText = page.run("return localStorage.getItem('kelbo-time-tracker')").get<std::string>();
        page.close();
        return std::nullopt;
      });
  shell.app().run();

  ASSERT_FALSE(lastText.empty());
  EXPECT_EQ(sqlite::storedTextDigest(localStorageDatabase(dataDirectory), "kelbo-time-tracker"),
            sha256Of(lastText));
  umount2(home.path().c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace kelbo
