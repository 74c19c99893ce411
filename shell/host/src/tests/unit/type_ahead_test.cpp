/*
 * Checks TypeAhead, which picks an option of a list from the keys typed, their times and the
 * option highlighted at the moment. Each case replays a row of keys against a fresh object, with
 * every pick becoming the highlight for the next key, and compares the outcome of the last key.
 */
#include "core/type_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelbo {
namespace {

using std::chrono::milliseconds;

// A select as the project menus build it: group labels, a disabled option, labels with blanks.
std::vector<TypeAheadOption> projectMenu() {
  // The flag says whether an option can be picked. The cases below refer to these positions, so a
  // new entry belongs at the end or the expected numbers shift.
  return {
      {"alle projekte", true},          // 0
      {"ärzte müller & söhne", false},  // 1 group label
      {"  praxis am markt", true},      // 2
      {"praxis <nord>", true},          // 3
      {"archiv", false},                // 4 disabled
      {"büro berg", false},             // 5 group label
      {"ablage", true},                 // 6
      {"ärztekammer", true},            // 7
  };
}

TEST(TypeAhead, PicksTheOptionThatStartsWithWhatWasTyped) {
  // From 0, "p" picks 2, a second "p" steps to 3 and a third wraps round to 2. With "a" and "r"
  // the first key still picks 6, but "ar" fits only the disabled option 4, so the last key picks
  // nothing. After a pause of 1000 ms "a" is searched alone and not as "pa", giving 6.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, int>> keys;  // key, milliseconds since the previous key
    std::optional<std::size_t> current;
    std::optional<std::size_t> picked;
  } cases[] = {
      {"first letter, from the top", {{"p", 0}}, 0, 2},
      {"leading blanks are not part of the text", {{"p", 0}, {"r", 100}}, std::nullopt, 2},
      {"a longer prefix stays on the option that still fits",
       {{"p", 0}, {"r", 100}, {"a", 100}},
       0,
       2},
      {"a longer prefix moves to the option that fits",
       {{"p", 0},
        {"r", 100},
        {"a", 100},
        {"x", 100},
        {"i", 100},
        {"s", 100},
        {" ", 100},
        {"<", 100}},
       0,
       3},
      {"the same letter again steps on", {{"p", 0}, {"p", 100}}, 0, 3},
      {"stepping wraps round", {{"p", 0}, {"p", 100}, {"p", 100}}, 0, 2},
      {"stepping starts after the highlighted option", {{"a", 0}}, 0, 6},
      {"group labels and disabled options are skipped", {{"a", 0}, {"r", 100}}, 2, std::nullopt},
      {"letters beyond ascii", {{"ä", 0}, {"r", 100}}, 0, 7},
      {"a pause starts a new search", {{"p", 0}, {"a", 1000}}, 0, 6},
      {"no option fits", {{"z", 0}}, 0, std::nullopt},
      {"a highlight outside the list counts as none", {{"p", 0}}, 99, 2},
  };
  for (const auto& c : cases) {
    TypeAhead typeAhead(projectMenu());
    milliseconds at{5000};
    std::optional<std::size_t> highlighted = c.current;
    std::optional<std::size_t> picked;
    for (const auto& [key, after] : c.keys) {
      at += milliseconds(after);
      picked = typeAhead.type(key, at, highlighted);
      // A key that picks nothing leaves the highlight where it was.
      if (picked) highlighted = picked;
    }
    EXPECT_EQ(picked, c.picked) << c.name;
  }
}

TEST(TypeAhead, AnEmptyListPicksNothing) {
  TypeAhead typeAhead({});
  EXPECT_EQ(typeAhead.type("a", milliseconds(0), std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace kelbo
