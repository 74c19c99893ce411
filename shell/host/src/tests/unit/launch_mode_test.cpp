/*
 * Checks that automation is switched on only by the exact argument "--automation", at whatever
 * place after the program's name, and not by another case, an added value or missing dashes.
 */
#include "core/launch_mode.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelbo {
namespace {

TEST(LaunchMode, AutomationOnlyWithItsExactArgument) {
  const std::vector<std::pair<std::vector<const char*>, bool>> cases{
      {{"kelbo-time-tracker"}, false},
      {{"kelbo-time-tracker", "--automation"}, true},
      {{"kelbo-time-tracker", "--other", "--automation"}, true},
      {{"kelbo-time-tracker", "--Automation"}, false},
      {{"kelbo-time-tracker", "--automation=1"}, false},
      {{"kelbo-time-tracker", "automation"}, false},
  };
  for (const auto& [arguments, automation] : cases) {
    // The array has no null pointer after its last element, unlike the one main receives, so the
    // count alone must bound the reading.
    EXPECT_EQ(launchModeFrom(static_cast<int>(arguments.size()), arguments.data()).automation,
              automation)
        << arguments.back();
  }
}

}  // namespace
}  // namespace kelbo
