/*
 * Carries out a page's HTTP request in two stages: the arguments and the address are tested at
 * once, then the request moves to a task for blocking work. Whichever step fails first rejects the
 * call and ends it there, so the responder is used once.
 */
#include "core/kv_fetch_command.h"

#include <memory>
#include <utility>
#include <variant>

#include "core/fetch_response.h"

namespace kelbo {

std::function<void(PageCommand command)> kvFetchCommand(HubBridge bridge) {
  auto shared = std::make_shared<const HubBridge>(std::move(bridge));
  return [shared](PageCommand command) {
    auto read = readFetchRequest(command.args);
    if (auto* error = std::get_if<Error>(&read)) return command.responder.reject(error->text);
    auto request = std::move(std::get<FetchRequest>(read));
    if (!withinHub(request.url, shared->hubBaseUrl))
      return command.responder.reject(std::string(notAllowedText));

    // The task shares ownership of the bridge, so it stays alive until the exchange is over even
    // if the returned function is gone by then.
    shared->spawnBlocking(
        [shared, request = std::move(request), responder = std::move(command.responder)]() mutable {
          // Has to come before the exchange: a refused request is never sent.
          if (auto refused = prepareForSending(request)) return responder.reject(refused->text);
          auto answer = shared->exchange(request);
          if (auto* error = std::get_if<Error>(&answer)) return responder.reject(error->text);
          responder.resolve(fetchResponseJson(std::move(std::get<HttpAnswer>(answer))));
        });
  };
}

}  // namespace kelbo
