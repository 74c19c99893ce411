// A large document in the real program: no character of a change, typed or set, may halve the room
// local storage gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/data_folder.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"
#include "temp_folder.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

// Past the engine's commit and the program's patience, by which time a write the store or the disk
// refused is told.
void expectNoWarningFor(const testkit::PageDriver& page, std::chrono::seconds span) {
  for (const auto until = std::chrono::steady_clock::now() + span;
       std::chrono::steady_clock::now() < until;) {
    if (page.run("return " + std::string(storeWarningShown)) == true) {
      ADD_FAILURE() << "the page warned that the change is not stored";
      return;
    }
    testkit::runEventLoopFor(200ms);
  }
}

void openEntryDialog(const testkit::PageDriver& page) {
  page.click("#nav button[data-p=\"eintraege\"]");
  page.waitFor("document.querySelector('#eAdd')");
  page.click("#eAdd");
  page.waitFor("document.querySelector('#eN')");
}

bool hasEntryWithNote(const nlohmann::json& document, const std::string& note) {
  const auto& entries = document["entries"];
  return std::any_of(entries.begin(), entries.end(),
                     [&](const nlohmann::json& entry) { return entry.value("note", "") == note; });
}

TEST(LargeDocument, ANoteTypedOrSetInTheTenYearDocumentIsStoredWithoutAWarning) {
  const struct {
    const char* name;
    std::string note;
    // Makes the change in the page that shows the running timer.
    void (*change)(const testkit::PageDriver& page, const std::string& note);
    bool onTheTimer;
  } cases[] = {
      // Typed letters beyond ASCII reach the page as text the engine holds at two bytes a
      // character.
      {"typed into the timer's note", "Prüfung",
       [](const testkit::PageDriver& page, const std::string& note) {
         typeNoteWithKeys(page, note);
       },
       true},
      {"typed into the entry dialog", "Straße Café Müller",
       [](const testkit::PageDriver& page, const std::string& note) {
         openEntryDialog(page);
         page.click("#eN");
         testkit::typeText(note);
         page.click("#eS");
       },
       false},
      // A character beyond Latin-1, set by a script.
      {"an euro sign set in the entry dialog", "Rechnung 50 € – bezahlt",
       [](const testkit::PageDriver& page, const std::string& note) {
         openEntryDialog(page);
         page.run("document.querySelector('#eN').value = " + nlohmann::json(note).dump() +
                  "; document.querySelector('#eS').click()");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder home;
    storeTenYearDocument(home.path(), true);
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);

    TestShell shell(TestShell::DataFolder::program, {},
                    [&c](Application& app) -> std::optional<Error> {
                      const auto page = openMainWindow(app);
                      page.waitFor(trackerShown, 30s);
                      page.waitFor("document.querySelector('#tNote')");
                      c.change(page, c.note);
                      expectNoWarningFor(page, 8s);
                      const auto question = closeOverAnyQuestion(page);
                      EXPECT_FALSE(question) << question->text;
                      return std::nullopt;
                    });
    EXPECT_EQ(shell.app().run(), 0);

    const auto document = storedDocument((home.path() / settings::identifier).string());
    ASSERT_TRUE(document.is_object());
    if (c.onTheTimer)
      EXPECT_EQ(document["running"]["note"], c.note);
    else
      EXPECT_TRUE(hasEntryWithNote(document, c.note));
  }
}

}  // namespace
}  // namespace kelbo
