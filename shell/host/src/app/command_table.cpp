/*
 * Builds the table of page commands, sets up the hub connection they use, and routes incoming
 * commands to tasks. The blocking work of both commands goes through the same spawnBlocking.
 */
#include "app/command_table.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/public_root_certificates.h"
#include "core/stored_item_check.h"
#include "kelbo/build_settings.h"
#include "platform/curl/curl_exchange.h"
#include "platform/sqlite/local_storage_reading.h"

namespace kelbo {

CommandTable systemCommands(HubBridge hub, const std::string& dataDirectory) {
  const StoredItemCheck check{
      .reading = sqlite::localStorageReading(dataDirectory),
      .spawnBlocking = spawnBlocking,
  };
  return {
      {kvFetchCommandName, kvFetchCommand(std::move(hub))},
      {storedItemCheckCommandName, storedItemCheckCommand(check)},
  };
}

HubBridge programHubBridge() {
  const auto certificates = publicRootCertificates();
  std::string product(settings::productName);
  // A space would split the product name into separate user agent tokens; "My App" 1.0 becomes
  // MyApp/1.0.
  std::erase(product, ' ');
  return HubBridge{
      .hubBaseUrl = std::string(settings::hubBaseUrl),
      .exchange = curlExchange({
          .trustedCertificates = std::string(certificates.begin(), certificates.end()),
          .userAgent = product + "/" + std::string(settings::productVersion),
      }),
      .spawnBlocking = spawnBlocking,
  };
}

InvokeHandler routeCommands(CommandTable table, std::function<void(Task)> spawn) {
  return [table = std::move(table), spawn = std::move(spawn)](PageCommand& command) {
    const auto entry =
        std::ranges::find(table, std::string_view(command.name), &SystemCommand::name);
    // Nothing has been moved yet, so the caller gets the command back whole.
    if (entry == table.end()) return false;
    // The task takes its own copy of `run` and so does not depend on the table. The lambda is
    // mutable so that it can move the command out.
    spawn([run = entry->run, command = std::move(command)]() mutable { run(std::move(command)); });
    return true;
  };
}

}  // namespace kelbo
