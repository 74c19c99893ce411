// Date and times typed into the entry dialog with real keys and clicks, as users enter them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using testkit::PageDriver;

constexpr std::string_view storedProject = R"js({
  projects: [{ id: 'p1', name: 'Website', kunde: 'Kunde', rate: 90, color: '#B49CE0' }],
  settings: { view: 'eintraege', welcomed: true, lastPid: 'p1' },
})js";

// The stored entries' start and end in local time, "YYYY-MM-DD HH:MM".
constexpr std::string_view storedPeriods = R"js(
  const text = (t) => {
    const d = new Date(t);
    const two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' + two(d.getHours()) + ':' + two(d.getMinutes());
  };
  return JSON.parse(localStorage.getItem('kelbo-time-tracker')).entries.map((e) => [text(e.start), text(e.end)]);)js";

// Tab and a click into a field from elsewhere both select its text, so typing replaces it.
enum class Move { tab, mouse };

// Types into the focused field and waits until the page holds the text: on a busy machine the
// engine can hand the page a later click before keys that were typed ahead of it.
void typeInFocused(const PageDriver& page, const std::string& text) {
  testkit::typeText(text);
  page.waitFor("document.activeElement.value === " + nlohmann::json(text).dump());
}

TEST(EntryDialog, TakesDatesAndTimesAsTypedByKeyboardAndMouse) {
  const struct {
    const char* name;
    Move move;  // from field to field
    const char* date;
    const char* from;
    const char* to;
    nlohmann::json shown;                                       // the three fields once left
    std::optional<std::pair<std::string, std::string>> stored;  // or nothing, for the error
  } cases[] = {
      {"German forms",
       Move::tab,
       "03.11.2025",
       "09:30",
       "10:45",
       {"03.11.2025", "09:30", "10:45"},
       std::pair{"2025-11-03 09:30", "2025-11-03 10:45"}},
      {"short forms",
       Move::tab,
       "3.11.25",
       "9:30",
       "1045",
       {"03.11.2025", "09:30", "10:45"},
       std::pair{"2025-11-03 09:30", "2025-11-03 10:45"}},
      {"digits only",
       Move::tab,
       "03112025",
       "0930",
       "1045",
       {"03.11.2025", "09:30", "10:45"},
       std::pair{"2025-11-03 09:30", "2025-11-03 10:45"}},
      {"clicking from field to field",
       Move::mouse,
       "03112025",
       "0930",
       "1045",
       {"03.11.2025", "09:30", "10:45"},
       std::pair{"2025-11-03 09:30", "2025-11-03 10:45"}},
      {"points, commas and a bare hour",
       Move::mouse,
       "3.11.25",
       "9.30",
       "17",
       {"03.11.2025", "09:30", "17:00"},
       std::pair{"2025-11-03 09:30", "2025-11-03 17:00"}},
      {"a comma and a bare hour by keyboard",
       Move::tab,
       "03.11.2025",
       "9,30",
       "9",
       {"03.11.2025", "09:30", "09:00"},
       std::pair{"2025-11-03 09:30", "2025-11-04 09:00"}},
      {"the stored form",
       Move::mouse,
       "2026-03-10",
       "22:00",
       "01:30",
       {"10.03.2026", "22:00", "01:30"},
       std::pair{"2026-03-10 22:00", "2026-03-11 01:30"}},
      {"a year beyond 9999",
       Move::tab,
       "01.01.10000",
       "09:30",
       "10:45",
       {"01.01.10000", "09:30", "10:45"},
       std::nullopt},
      {"a year before 1970",
       Move::tab,
       "1.1.0099",
       "09:30",
       "10:45",
       {"1.1.0099", "09:30", "10:45"},
       std::nullopt},
      {"no real day",
       Move::mouse,
       "31.02.2026",
       "09:30",
       "10:45",
       {"31.02.2026", "09:30", "10:45"},
       std::nullopt},
  };
  TestShell shell;
  PageDriver page = shell.openMainWindow({storedPageData(storedProject)});
  page.waitFor("document.querySelector('#eAdd')");
  nlohmann::json stored = nlohmann::json::array();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page.click("#eAdd");
    page.waitFor("document.activeElement === document.querySelector('#eP')");

    page.click("#eD");
    typeInFocused(page, c.date);
    for (const auto& [field, text] : {std::pair{"#eF", c.from}, std::pair{"#eT", c.to}}) {
      if (c.move == Move::tab)
        testkit::pressKeys({"Tab"});
      else
        page.click(field);
      typeInFocused(page, text);
    }
    testkit::pressKeys({"shift+Tab", "shift+Tab", "shift+Tab"});
    EXPECT_EQ(
        page.run("return ['#eD', '#eF', '#eT'].map((id) => document.querySelector(id).value)"),
        c.shown);

    testkit::keepScreen(std::string("entry dialog, ") + c.name);

    page.click("#eS");
    testkit::runEventLoopFor(std::chrono::milliseconds(300));
    if (c.stored) {
      EXPECT_EQ(page.run("return document.querySelector('.ov')"), nullptr);
      stored.push_back({c.stored->first, c.stored->second});
    } else {
      EXPECT_EQ(page.run("return document.querySelector('#eE').textContent"),
                "Bitte Datum, Von und Bis ausfüllen.");
      testkit::pressKeys({"Escape"});
      page.waitFor("!document.querySelector('.ov')");
    }
    EXPECT_EQ(page.run(storedPeriods), stored);
  }
}

TEST(EntryDialog, ASecondClickIntoTheFieldPlacesTheCaret) {
  TestShell shell;
  PageDriver page = shell.openMainWindow({storedPageData(storedProject)});
  page.waitFor("document.querySelector('#eAdd')");
  page.click("#eAdd");
  page.waitFor("document.activeElement === document.querySelector('#eP')");
  const std::string selection =
      "const field = document.querySelector('#eF'); "
      "return [field.value, field.selectionStart, field.selectionEnd]";
  page.click("#eF");
  // The time an hour ago, all of it selected.
  const nlohmann::json first = page.run(selection);
  EXPECT_EQ(first[0].get<std::string>().size(), 5U);
  EXPECT_EQ(first[1], 0);
  EXPECT_EQ(first[2], 5);
  typeInFocused(page, "9,3");
  // Apart from the first click by more than the double-click time, which would select a word.
  int doubleClickMs = 0;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &doubleClickMs, nullptr);
  testkit::runEventLoopFor(std::chrono::milliseconds(doubleClickMs + 100));
  // The middle of the field lies right of the short text: the caret goes to its end.
  page.click("#eF");
  EXPECT_EQ(page.run(selection), (nlohmann::json{"9,3", 3, 3}));
  testkit::typeText("0");
  page.waitFor("document.activeElement.value.length === 4");
  EXPECT_EQ(page.run(selection), (nlohmann::json{"9,30", 4, 4}));
}

}  // namespace
}  // namespace kelbo
