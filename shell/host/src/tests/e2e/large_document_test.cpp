// A large document in the real program: one character beyond Latin-1 in it must not halve the room
// local storage gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/data_folder.h"
#include "kelbo/build_settings.h"
#include "local_storage_file.h"
#include "platform/gtk/testing/event_loop.h"
#include "temp_folder.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view note = "Rechnung 50 € – bezahlt";

// Stores the ten-year document, about 2.7 million characters, all of them Latin-1, where the
// program keeps its data below `home`.
void storeTenYears(const std::filesystem::path& home) {
  const std::filesystem::path database =
      localStorageDatabase((home / settings::identifier).string());
  std::filesystem::create_directories(database.parent_path());
  const auto file = home / "ten-years.json";
  writeTenYearDocument(file, false);
  std::ifstream in(file);
  writeLocalStorage(database,
                    {{std::string(settings::storageKey), {std::istreambuf_iterator<char>(in), {}}}},
                    false);
}

TEST(LargeDocument, AnEuroSignInTheTenYearDocumentIsStoredWithoutAWarning) {
  const TempFolder home;
  storeTenYears(home.path());
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);

  TestShell shell(TestShell::DataFolder::program, {}, [](Application& app) -> std::optional<Error> {
    const auto page = openMainWindow(app);
    page.waitFor(trackerShown, 30s);
    page.run("document.querySelector('#nav button[data-p=\"eintraege\"]').click()");
    page.waitFor("document.querySelector('#eAdd')");
    page.run("document.querySelector('#eAdd').click()");
    page.waitFor("document.querySelector('#eN')");
    page.run("document.querySelector('#eN').value = " + nlohmann::json(note).dump() +
             "; document.querySelector('#eS').click()");
    // Past the engine's commit and the program's patience, by which time a write the store or
    // the disk refused is told.
    for (const auto until = std::chrono::steady_clock::now() + 8s;
         std::chrono::steady_clock::now() < until;) {
      if (page.run("return " + std::string(storeWarningShown)) == true) {
        ADD_FAILURE() << "the page warned that the change is not stored";
        break;
      }
      testkit::runEventLoopFor(200ms);
    }
    const auto question = closeOverAnyQuestion(page);
    EXPECT_FALSE(question) << question->text;
    return std::nullopt;
  });
  EXPECT_EQ(shell.app().run(), 0);

  const auto text =
      storedTextIn(localStorageDatabase((home.path() / settings::identifier).string()),
                   std::string(settings::storageKey));
  ASSERT_TRUE(text);
  const auto entries = nlohmann::json::parse(*text)["entries"];
  EXPECT_NE(
      std::find_if(entries.begin(), entries.end(),
                   [](const nlohmann::json& entry) { return entry.value("note", "") == note; }),
      entries.end());
}

}  // namespace
}  // namespace kelbo
