// The program's own menu for a page's select, with real mouse and keyboard events.
#include <gtest/gtest.h>

#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"
#include "test_shell.h"

namespace kelbo {

namespace testkit {
// Stays in MenuRow's own namespace, where GoogleTest finds it by argument-dependent lookup when a
// comparison fails. It adds only what departs from a plain choosable row: {"Website", false,
// false} prints as "Website" off.
void PrintTo(const MenuRow& row, std::ostream* out) {
  *out << '"' << row.text << '"' << (row.marked ? " marked" : "") << (row.enabled ? "" : " off");
}
}  // namespace testkit

namespace {

using testkit::MenuRow;
using testkit::PageDriver;
using testkit::shownMenuRows;

// Clients whose names the engine's own list would take as markup; the entries page is shown.
constexpr std::string_view storedProjects = R"js({
  projects: [
    { id: 'p1', name: 'Praxis <Nord>', kunde: 'Ärzte Müller & Söhne', rate: 90, color: '#B49CE0' },
    { id: 'p2', name: 'Ablage & Archiv', kunde: 'Ärzte Müller & Söhne', rate: 0, color: '#7CC4FF' },
    { id: 'p3', name: 'Website', kunde: 'Büro <b>Berg</b>', rate: 80, color: '#86EFAC' },
  ],
  settings: { view: 'eintraege', welcomed: true },
})js";

class OptionMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    page.waitFor(trackerShown);
    // Every test clicks or reads the filter, so none may start before the page has drawn it.
    page.waitFor("document.querySelector('#pf')");
  }

  // Returns once the menu has rows, so callers can read rows or aim at one straight away.
  void openFilterMenu() {
    page.click("#pf");
    ASSERT_TRUE(testkit::runEventLoopUntil([] { return !shownMenuRows().empty(); }));
  }

  std::string chosenFilter() const {
    return page.run("return document.querySelector('#pf').value");
  }

  // Declared before the page, whose initialiser calls it; members are also destroyed in reverse,
  // so the page goes first.
  TestShell shell;
  PageDriver page = shell.openMainWindow({storedPageData(storedProjects)});
};

TEST_F(OptionMenu, ShowsGroupLabelsAndOptionsAsPlainTextWithTheChosenOneMarked) {
  openFilterMenu();
  testkit::keepScreen("option-menu");
  // Clients come as disabled rows above their projects, and the names are in alphabetical order:
  // Ablage precedes Praxis although it is stored after it.
  EXPECT_EQ(shownMenuRows(), (std::vector<MenuRow>{
                                 {"Alle Projekte", true, true},
                                 {"Ärzte Müller & Söhne", false, false},
                                 {"Ablage & Archiv", false, true},
                                 {"Praxis <Nord>", false, true},
                                 {"Büro <b>Berg</b>", false, false},
                                 {"Website", false, true},
                             }));
}

TEST_F(OptionMenu, ChoosesByMouse) {
  openFilterMenu();
  testkit::clickAt(testkit::menuRowCentre("Praxis <Nord>"));
  page.waitFor("document.querySelector('#pf').value === 'p1'");
  EXPECT_TRUE(shownMenuRows().empty());

  openFilterMenu();
  // Row 3 is "Praxis <Nord>", as the client's label takes row 1; a reopened menu has to mark the
  // new choice.
  EXPECT_TRUE(shownMenuRows()[3].marked);
  testkit::clickAt(testkit::menuRowCentre("Alle Projekte"));
  page.waitFor("document.querySelector('#pf').value === ''");
}

TEST_F(OptionMenu, ChoosesByKeyboard) {
  // Each case starts on "Alle Projekte". The first Down skips the label and lands on Ablage (p2),
  // the second on Praxis (p1); Escape after the same steps must leave the value empty.
  const struct {
    const char* name;
    std::vector<std::string> keys;  // xdotool key names after the menu opened
    std::string chosen;
  } cases[] = {
      {"arrows and Enter, past the group label", {"Down", "Down", "Return"}, "p1"},
      {"typing the start of a name", {"p", "r", "Return"}, "p1"},
      {"typing past a blank", {"a", "b", "l", "a", "g", "e", "space", "ampersand", "Return"}, "p2"},
      {"the same letter again steps on", {"w", "Return"}, "p3"},
      {"Escape keeps the choice", {"Down", "Down", "Escape"}, ""},
  };
  for (const auto& c : cases) {
    // The page outlives each case, so the last choice is cleared first. Setting a value from
    // script fires no change event, hence the one sent by hand.
    page.run(R"js(
      const filter = document.querySelector('#pf');
      filter.value = '';
      filter.dispatchEvent(new Event('change'));)js");
    openFilterMenu();
    testkit::pressKeys(c.keys);
    // Ends the test if the menu stays open, since it would still be there for the next case.
    ASSERT_TRUE(testkit::runEventLoopUntil([] { return shownMenuRows().empty(); })) << c.name;
    // A fixed wait, because the Escape case expects no change and so offers no condition to wait
    // for.
    testkit::runEventLoopFor(std::chrono::milliseconds(200));
    // The page heard of the change: it has rendered the filter anew with the choice.
    EXPECT_EQ(chosenFilter(), c.chosen) << c.name;
  }
}

}  // namespace
}  // namespace kelbo
