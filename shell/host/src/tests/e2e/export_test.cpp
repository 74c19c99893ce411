// A backup saved through "Sichern" in the real window: what the user is told is the file the
// program wrote, under the name it got and in its folder, or why no file was written.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gtk/testing/event_loop.h"
#include "test_shell.h"

namespace kelbo {
namespace {

namespace fs = std::filesystem;

// Every text the toast shows from now on, with whether it shows it as a warning.
constexpr std::string_view recordToasts = R"js(
  const toast = document.querySelector('#toast');
  window.toastsShown = [];
  new MutationObserver(() => toastsShown.push([toast.textContent, toast.hasAttribute('data-warning')]))
    .observe(toast, { childList: true, characterData: true, subtree: true });
)js";

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The settings page of a fresh data folder, its toasts recorded.
struct SettingsPage {
  TestShell shell;
  testkit::PageDriver page = shell.openMainWindow(
      {storedPageData("{ v: 1, settings: { view: 'einstellungen', welcomed: true } }")});

  SettingsPage() {
    page.waitFor(trackerShown);
    page.waitFor("document.querySelector('#bExp')");
    page.run(recordToasts);
  }

  // The name "Sichern" offers today.
  std::string backupName() const {
    return page.run(
        "const d = new Date(); const two = (n) => String(n).padStart(2, '0');"
        "return 'Kelbo Time Tracker Sicherung ' + d.getFullYear() + '-' + two(d.getMonth() + 1) + "
        "'-' + two(d.getDate())");
  }

  // Clicks "Sichern" and returns every toast shown until the `count`-th.
  nlohmann::json saveBackup(size_t count) const {
    page.click("#bExp");
    page.waitFor("toastsShown.length >= " + std::to_string(count));
    // A moment more, for any toast that would follow.
    testkit::runEventLoopFor(std::chrono::milliseconds(300));
    return page.run("return toastsShown");
  }
};

TEST(Export, TheSecondBackupOfADayIsNamedAsWrittenWithItsFolder) {
  const SettingsPage settings;
  const std::string name = settings.backupName();
  const std::string folder = settings.shell.downloads().string();

  settings.saveBackup(1);
  const nlohmann::json shown = settings.saveBackup(2);

  EXPECT_EQ(
      shown,
      nlohmann::json::array(
          {nlohmann::json::array({"Datei geladen: " + name + ".json – in " + folder, false}),
           nlohmann::json::array({"Datei geladen: " + name + " (1).json – in " + folder, false})}));
  for (const char* copy : {".json", " (1).json"}) {
    const std::string content = contentOf(settings.shell.downloads() / (name + copy));
    EXPECT_TRUE(content.starts_with("{\n  \"v\": 1,") && content.ends_with("}")) << copy;
  }
}

// A file system mounted on `path` for as long as it lives.
class Mount {
 public:
  Mount(const fs::path& path, unsigned long flags, const char* options) : path_(path) {
    fs::create_directories(path);
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", flags, options) == 0;
    error_ = errno;
  }
  ~Mount() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;

  // Empty when mounted, else why not.
  std::string failure() const { return mounted_ ? "" : g_strerror(error_); }

 private:
  fs::path path_;
  bool mounted_ = false;
  int error_ = 0;
};

struct FolderFault {
  std::string name;
  // Makes the fault in the download folder `folder`; returns what must live until the end of the
  // case, and sets `skipped` to the reason when the fault cannot be made here.
  std::function<std::shared_ptr<void>(const fs::path& folder, std::string& skipped)> make;
  // The reason the user is told, after the folder's name.
  std::string reason;
};

TEST(Export, WhenNoFileCanBeWrittenTheWarningSaysWhyAndNothingClaimsTheBackupWasSaved) {
  const auto mounted = [](unsigned long flags, const char* options, bool fill) {
    return [=](const fs::path& folder, std::string& skipped) -> std::shared_ptr<void> {
      auto held = std::make_shared<Mount>(folder, flags, options);
      skipped = held->failure();
      if (fill) std::ofstream(folder / "filler") << std::string(1 << 20, 'x');
      return held;
    };
  };
  const FolderFault faults[] = {
      {"a file where the folder should be",
       [](const fs::path& folder, std::string&) -> std::shared_ptr<void> {
         fs::create_directories(folder.parent_path());
         std::ofstream(folder) << "not a folder";
         return nullptr;
       },
       " kann nicht angelegt werden (" + std::string(g_strerror(ENOTDIR)) + ")"},
      {"a read-only folder", mounted(MS_RDONLY, "size=1m", false),
       " kann keine Datei angelegt werden (" + std::string(g_strerror(EROFS)) + ")"},
      {"a full folder", mounted(0, "size=64k", true),
       " kann nicht geschrieben werden (" + std::string(g_strerror(ENOSPC)) + ")"},
  };
  std::vector<std::string> skipped;
  for (const FolderFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    const SettingsPage settings;
    const fs::path folder = settings.shell.downloads();
    std::string notMade;
    const auto held = fault.make(folder, notMade);
    if (!notMade.empty()) {
      skipped.push_back(fault.name + ": " + notMade);
      continue;
    }
    const std::string name = settings.backupName() + ".json";

    const nlohmann::json shown = settings.saveBackup(1);

    ASSERT_EQ(shown.size(), 1u) << shown;
    const std::string text = shown[0][0];
    EXPECT_TRUE(shown[0][1]) << "shown as a warning";
    const std::string said = "Datei nicht gespeichert: " + name + " – ";
    EXPECT_TRUE(text.starts_with(said)) << text;
    EXPECT_NE(text.find(folder.string() + fault.reason), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(folder / name)) << "no part of the file is left behind";
  }
  if (!skipped.empty())
    GTEST_SKIP() << "faults that need mounting, which failed here: " << [&] {
      std::string all;
      for (const auto& each : skipped) all += each + "; ";
      return all;
    }();
}

}  // namespace
}  // namespace kelbo
