/*
 * Checks the names in the program's command table and how the handler made from a table picks
 * commands. The routing test passes a spawner that only collects tasks, so it can tell taking a
 * command from running it.
 */
#include "app/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelbo {
namespace {

TEST(CommandTable, TheProgramsTableHoldsTheHubBridgeAndTheStoredItemCheck) {
  const CommandTable table = systemCommands(programHubBridge(), "/data");
  // The size is asserted first because the lines below index into the table.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].name, "kv_fetch");
  EXPECT_EQ(table[1].name, "check_stored_item");
}

TEST(CommandRouting, TakesExactlyTheNamesOfTheTableIntoATaskOfTheirOwn) {
  std::vector<Task> spawned;
  std::vector<std::string> ran;
  const InvokeHandler handler =
      routeCommands({{"kv_fetch", [&ran](PageCommand command) { ran.push_back(command.name); }}},
                    [&spawned](Task task) { spawned.push_back(std::move(task)); });
  // Only the exact name is taken; other case, a space on either side, and one character less or
  // more are all left alone.
  const struct {
    std::string name;
    bool taken;
  } cases[] = {
      {"kv_fetch", true}, {"KV_FETCH", false},  {"Kv_fetch", false},  {"kv_fetch ", false},
      {"kv_fetc", false}, {"kv_fetchh", false}, {" kv_fetch", false}, {"", false},
  };
  int answers = 0;
  for (const auto& c : cases) {
    PageCommand command{c.name, nlohmann::json::object(),
                        Responder([&answers](bool, std::string) { ++answers; })};
    EXPECT_EQ(handler(command), c.taken) << c.name;
  }
  // The handler only starts the task; it neither runs the command nor answers.
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(answers, 0);
  // Eight names give one task, and the command's body runs only when that task is called.
  ASSERT_EQ(spawned.size(), 1u);
  spawned[0]();
  EXPECT_EQ(ran, std::vector<std::string>{"kv_fetch"});
}

}  // namespace
}  // namespace kelbo
