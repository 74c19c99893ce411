/*
 * Tests the permission check from three sides: the table's make-up by group, each granted command
 * with a right and a wrong caller, and a list of single requests with the expected answer. The
 * first two read the commands from the table itself, so they follow its rows; the list names its
 * commands in full and notices when one is renamed or dropped.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "kelbo/permissions.h"

namespace kelbo {
namespace {

// Spelled out instead of taken from the build settings, so a changed setting makes these tests
// fail.
constexpr std::string_view localOrigin = "kelbo://localhost";

// Counts the rows per group and collects the distinct pairs, as a right total alone could hide one
// command lost and another doubled.
TEST(PermissionSet, HoldsNinetyFourCommandsInTenGroups) {
  std::map<std::string_view, int> perGroup;
  std::set<std::pair<std::string_view, std::string_view>> distinct;
  for (const PlatformCommand& command : PermissionSet::commands()) {
    ++perGroup[command.group];
    // Group and name together form the key, because names repeat between groups: "new" stands
    // under image, menu and tray.
    distinct.emplace(command.group, command.name);
  }
  const std::map<std::string_view, int> expected{
      {"app", 8},  {"event", 4},     {"image", 5}, {"menu", 22},   {"opener", 2},
      {"path", 8}, {"resources", 1}, {"tray", 12}, {"webview", 4}, {"window", 28},
  };
  // Comparing whole maps also catches a group that is missing or one that was not expected, not
  // just a wrong count.
  EXPECT_EQ(perGroup, expected);
  // A repeated row would still be counted above but not here: 94 rows with one repeat give 93
  // pairs.
  EXPECT_EQ(distinct.size(), 94U);
}

// Starts from a request that is allowed and then changes one thing at a time, first the window and
// then the origin, so a refusal can only come from that change.
TEST(PermissionSet, EveryCommandIsGrantedToTheMainWindowOnTheLocalOriginOnly) {
  const PermissionSet permissions;
  for (const PlatformCommand& command : PermissionSet::commands()) {
    SCOPED_TRACE(command.name);
    // Needed for open_url, which is refused without an address in scope; the other commands ignore
    // it, so one loop serves them all.
    const std::string_view url = "https://quorvane.example/";
    EXPECT_TRUE(permissions.allows("main", localOrigin, command.name, url));
    EXPECT_FALSE(permissions.allows("other", localOrigin, command.name, url));
    EXPECT_FALSE(permissions.allows("main", "https://quorvane.example", command.name, url));
  }
}

// Each row is one full request, and most refused rows differ from an allowed one in a single
// argument, which shows the test that turns them down.
TEST(PermissionSet, Check) {
  // In `url`, {} means that no address was passed, while "" is an address that is empty. Both are
  // refused for open_url, the first for want of a value, the second because no pattern fits. The
  // same {} is fine for "version", and "title" is allowed even with a file address, since only
  // open_url has its address checked.
  const struct {
    std::string_view what;
    std::string_view window;
    std::string_view origin;
    std::string_view command;
    std::optional<std::string_view> url;
    bool allowed;
  } cases[] = {
      // one command of each group
      {"application information", "main", localOrigin, "version", {}, true},
      {"platform version", "main", localOrigin, "platform_version", {}, true},
      {"events", "main", localOrigin, "emit_to", {}, true},
      {"images", "main", localOrigin, "from_bytes", {}, true},
      {"menus", "main", localOrigin, "set_as_windows_menu_for_nsapp", {}, true},
      {"opener", "main", localOrigin, "reveal_item_in_dir", {}, true},
      {"paths", "main", localOrigin, "resolve_directory", {}, true},
      {"resources", "main", localOrigin, "close", {}, true},
      {"tray icons", "main", localOrigin, "set_icon_with_as_template", {}, true},
      {"web views", "main", localOrigin, "internal_toggle_devtools", {}, true},
      {"windows", "main", localOrigin, "internal_toggle_maximize", {}, true},
      {"a command's own arguments are not a URL scope", "main", localOrigin, "title",
       "file:///etc/passwd", true},
      // commands outside the set
      {"the shell's own command", "main", localOrigin, "kv_fetch", {}, false},
      {"unknown command", "main", localOrigin, "set_size", {}, false},
      {"letter case of the command", "main", localOrigin, "Version", {}, false},
      {"command with a trailing space", "main", localOrigin, "version ", {}, false},
      {"empty command", "main", localOrigin, "", {}, false},
      // windows
      {"another window", "settings", localOrigin, "version", {}, false},
      {"letter case of the label", "Main", localOrigin, "version", {}, false},
      {"empty label", "", localOrigin, "version", {}, false},
      // origins
      {"the hub's origin", "main", "https://tarnhalle.example", "version", {}, false},
      {"http on localhost", "main", "http://localhost", "version", {}, false},
      {"another host of the scheme", "main", "kelbo://localhost.example", "version", {}, false},
      {"origin with a path", "main", "kelbo://localhost/", "version", {}, false},
      {"opaque origin", "main", "null", "version", {}, false},
      // open_url and its URL scope
      {"https address", "main", localOrigin, "open_url", "https://quorvane.example/kontakt", true},
      {"http address", "main", localOrigin, "open_url", "http://quorvane.example/", true},
      {"mailto address", "main", localOrigin, "open_url", "mailto:info@quorvane.example", true},
      {"tel address", "main", localOrigin, "open_url", "tel:+49301234567", true},
      {"file address", "main", localOrigin, "open_url", "file:///etc/passwd", false},
      {"ftp address", "main", localOrigin, "open_url", "ftp://quorvane.example/", false},
      {"javascript address", "main", localOrigin, "open_url", "javascript:alert(1)", false},
      {"data address", "main", localOrigin, "open_url", "data:text/html,x", false},
      {"http without slashes", "main", localOrigin, "open_url", "http:quorvane.example", false},
      {"scheme not at the start", "main", localOrigin, "open_url", " https://quorvane.example/",
       false},
      {"no address", "main", localOrigin, "open_url", {}, false},
      {"empty address", "main", localOrigin, "open_url", "", false},
      {"https from another window", "other", localOrigin, "open_url", "https://quorvane.example/",
       false},
      {"https from a foreign page", "main", "https://tarnhalle.example", "open_url",
       "https://quorvane.example/", false},
  };
  // One object serves all rows, as a check leaves nothing behind and the order of the rows does
  // not matter.
  const PermissionSet permissions;
  for (const auto& [what, window, origin, command, url, allowed] : cases) {
    // `what` is printed on failure to tell the rows apart; a failing row does not stop the rest.
    EXPECT_EQ(permissions.allows(window, origin, command, url), allowed) << what;
  }
}

}  // namespace
}  // namespace kelbo
