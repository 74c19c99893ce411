// The program's native popups and dialogs come up dark, like the page, with real mouse and keys.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using testkit::PageDriver;

constexpr std::string_view storedProjects = R"js({
  projects: [{ id: 'p1', name: 'Website', kunde: 'Berg & Partner', rate: 90, color: '#B49CE0' }],
  settings: { view: 'eintraege', welcomed: true },
})js";

// Darker than this counts as dark: the light theme's popups are near white.
constexpr int darkLimit = 80;

TEST(DarkPopups, EveryNativePopupIsDark) {
  const struct {
    const char* name;
    const char* window;  // as testkit::shownWindow takes it
    std::function<void(PageDriver&)> open;
  } cases[] = {
      {"select list", "popup", [](PageDriver& page) { page.click("#pf"); }},
      {"client suggestions", "popup",
       [](PageDriver& page) {
         page.click("#nav [data-p=projekte]");
         page.waitFor("document.querySelector('#pAdd')");
         page.click("#pAdd");
         page.waitFor("document.querySelector('#dK')");
         page.click("#dK");
         // Typing shows the suggestions without choosing one, so the list's own colour is seen.
         testkit::typeText("B");
       }},
      {"print dialog", "GtkPrintUnixDialog", [](PageDriver& page) { page.run("window.print()"); }},
      {"file chooser", "GtkFileChooserDialog",
       [](PageDriver& page) {
         page.run(R"js(
           const input = document.createElement('input');
           input.type = 'file';
           input.id = 'pick';
           document.querySelector('#main').prepend(input);)js");
         page.click("#pick");
       }},
  };
  for (const auto& c : cases) {
    TestShell shell;
    PageDriver page = shell.openMainWindow({storedPageData(storedProjects)});
    page.waitFor(trackerShown);
    const auto brightness = testkit::brightnessOfNextWindow(c.window, c.name);
    c.open(page);
    ASSERT_TRUE(testkit::runEventLoopUntil([&] { return brightness->has_value(); })) << c.name;
    EXPECT_LT(**brightness, darkLimit) << c.name;
  }
}

}  // namespace
}  // namespace kelbo
