#include "app/command_table.h"

#include <algorithm>
#include <utility>

namespace kelbo {

CommandTable systemCommands() { return {}; }

InvokeHandler routeCommands(CommandTable table, std::function<void(Task)> spawn) {
  return [table = std::move(table), spawn = std::move(spawn)](PageCommand& command) {
    const auto entry =
        std::ranges::find(table, std::string_view(command.name), &SystemCommand::name);
    if (entry == table.end()) return false;
    spawn([run = entry->run, command = std::move(command)]() mutable { run(std::move(command)); });
    return true;
  };
}

}  // namespace kelbo
