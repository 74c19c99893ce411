// The page command kv_fetch: a page's HTTP request to the hub, carried out for it by the shell.
#pragma once

#include <functional>
#include <string>

#include "core/http_exchange.h"
#include "core/page_command.h"
#include "core/task_runtime.h"

namespace kelbo {

struct HubBridge {
  std::string hubBaseUrl;  // https, host and a final "/"
  HttpExchange exchange;
  std::function<void(Task)> spawnBlocking;
};

// Runs as a command task: reads the arguments and tests the address, then hands the request to a
// thread for blocking work, which exchanges it, writes the answer and settles the call.
std::function<void(PageCommand command)> kvFetchCommand(HubBridge bridge);

}  // namespace kelbo
