// The program's page commands beyond the built-in ones (kv_fetch, check_stored_item) and how they
// are routed: by exact name, each to a task of its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/kv_fetch_command.h"
#include "core/page_command.h"
#include "core/task_runtime.h"

namespace kelbo {

struct SystemCommand {
  std::string_view name;
  // Runs on the task runtime and answers through the command's responder.
  std::function<void(PageCommand command)> run;
};

using CommandTable = std::vector<SystemCommand>;

// The table the program routes with: kv_fetch through `hub`, and check_stored_item on the local
// storage below `dataDirectory`.
CommandTable systemCommands(HubBridge hub, const std::string& dataDirectory);

// The hub of the build settings, reached over libcurl on the blocking pool, trusting only the
// public root certificates carried in the program.
HubBridge programHubBridge();

// The invoke handler: a command whose name is in `table`, byte for byte, moves into a new task
// started with `spawn`, and the handler returns true at once; any other is left to the shell.
InvokeHandler routeCommands(CommandTable table, std::function<void(Task)> spawn);

}  // namespace kelbo
