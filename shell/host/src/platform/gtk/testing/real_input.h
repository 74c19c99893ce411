// Real mouse and keyboard events on the test's display (through xdotool), and what the screen
// shows: for what only real input reaches, such as the program's own popups.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gtk/testing/page_driver.h"

namespace kelbo::testkit {

struct ScreenArea {
  int x, y, width, height;
};

// Each runs xdotool while the event loop goes on, and throws when xdotool fails.
void clickAt(ScreenPoint point);
// A click in two halves, for what happens between them.
void pressAt(ScreenPoint point);
void release();
void typeText(std::string_view text);
void pressKeys(const std::vector<std::string>& keys);  // xdotool's names: "Tab", "Down", "Return"

// The rows of the shown popup menu, as the user sees them.
struct MenuRow {
  std::string text;
  bool marked;
  bool enabled;
  bool operator==(const MenuRow&) const = default;
};
std::vector<MenuRow> shownMenuRows();
// The middle of the shown menu's row with `text`; throws when there is none.
ScreenPoint menuRowCentre(std::string_view text);

// The middle of the button labelled `label` in the program's visible dialog; throws when none.
ScreenPoint dialogButtonCentre(std::string_view label);

// Where the program's visible popup or dialog window of the named GTK type is (GtkWindow subtypes
// such as "GtkPrintUnixDialog"; "popup" for any menu, list or popover window).
std::optional<ScreenArea> shownWindow(std::string_view type);

// From now on, watches for the program's window of `type` (as for shownWindow); once it has shown
// for a moment, notes the median brightness of it on the screen, keeps the screen as `screenName`
// and, if it is a dialog, cancels it.
std::shared_ptr<std::optional<int>> brightnessOfNextWindow(std::string_view type,
                                                           std::string screenName);

// The median brightness (0 black … 255 white) of the screen inside `area`.
int medianBrightness(ScreenArea area);

// Saves the screen as a PNG file to look at, when KELBO_TEST_SCREENS names a folder.
void keepScreen(std::string_view name);

}  // namespace kelbo::testkit
