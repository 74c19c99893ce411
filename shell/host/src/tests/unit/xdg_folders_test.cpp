/*
 * Checks when a given base folder value is used and when the default under home replaces it.
 */
#include "core/xdg_folders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelbo {
namespace {

struct BaseFolderCase {
  // Unset is passed on as a null pointer, a separate case from the empty string.
  std::optional<std::string> value;
  std::string home;
  std::string expected;
};

TEST(XdgBaseFolder, TakesOnlyAnAbsoluteValue) {
  // A home ending in a slash must not double it: "/" gives "/.local/share".
  const BaseFolderCase cases[] = {
      {"/data/user", "/home/anna", "/data/user"},
      {std::nullopt, "/home/anna", "/home/anna/.local/share"},
      {"", "/home/anna", "/home/anna/.local/share"},
      {"relative/share", "/home/anna", "/home/anna/.local/share"},
      {"./share", "/home/anna", "/home/anna/.local/share"},
      {"~/share", "/home/anna", "/home/anna/.local/share"},
      {std::nullopt, "/", "/.local/share"},
      {std::nullopt, "/home/anna/", "/home/anna/.local/share"},
  };
  for (const auto& [value, home, expected] : cases) {
    EXPECT_EQ(xdgBaseFolder(value ? value->c_str() : nullptr, home, ".local/share"), expected)
        << (value ? *value : "(unset)");
  }
}

}  // namespace
}  // namespace kelbo
