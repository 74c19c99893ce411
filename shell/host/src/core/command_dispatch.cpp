/*
 * Takes one JSON message from a page, checks its form and its key, and routes it by command name.
 * Shell commands run if the permissions allow them for the window and origin; other names go to
 * the invoke handler, for the local origin only. Refusals are answered through the responder.
 */
#include "core/command_dispatch.h"

#include <optional>
#include <utility>

#include "core/url_parts.h"
#include "kelbo/build_settings.h"

namespace kelbo {

namespace {

struct BridgeMessage {
  std::string key;
  std::string command;
  nlohmann::json args;
};

std::optional<BridgeMessage> parseBridgeMessage(std::string_view text) {
  // Without exceptions, malformed text gives a discarded value, which is no object and so is
  // refused below.
  const auto message = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object()) return std::nullopt;
  const auto key = message.find("key");
  const auto command = message.find("cmd");
  if (key == message.end() || !key->is_string() || command == message.end() ||
      !command->is_string())
    return std::nullopt;
  // Missing arguments become an empty object. Present ones may be of any JSON type, so urlArgument
  // checks again.
  const auto args = message.find("args");
  return BridgeMessage{key->get<std::string>(), command->get<std::string>(),
                       args == message.end() ? nlohmann::json::object() : *args};
}

std::optional<std::string_view> urlArgument(const nlohmann::json& args) {
  if (!args.is_object()) return std::nullopt;
  const auto url = args.find("url");
  if (url == args.end() || !url->is_string()) return std::nullopt;
  // The view points into `args`, so it must not outlive the message or a move of its arguments.
  return url->get_ref<const std::string&>();
}

std::string notAllowed(std::string_view command) {
  return "Command " + std::string(command) + " not allowed";
}

}  // namespace

CommandDispatch::CommandDispatch(std::string invokeKey, PermissionSet permissions,
                                 ShellCommands shellCommands, InvokeHandler invokeHandler)
    : invokeKey_(std::move(invokeKey)),
      permissions_(permissions),
      shellCommands_(std::move(shellCommands)),
      invokeHandler_(std::move(invokeHandler)) {}

void CommandDispatch::dispatch(std::string_view text, CommandSource source,
                               const Responder& responder) const {
  auto message = parseBridgeMessage(text);
  if (!message) return responder.reject("Invalid page command");
  if (message->key != invokeKey_) return responder.reject("Invalid invoke key");
  const std::string origin = originOf(source.pageUrl);

  // Shell commands are looked up first: one hides a handler command of the same name, and a
  // refused one does not fall through to the handler.
  if (const auto own = shellCommands_.find(message->command); own != shellCommands_.end()) {
    // The permissions see no address both when the command does not check it and when the page
    // sent none as a string.
    const auto url = own->second.checksUrlScope ? urlArgument(message->args) : std::nullopt;
    if (!permissions_.allows(source.windowLabel, origin, message->command, url))
      return responder.reject(notAllowed(message->command));
    return own->second.run(message->args, responder);
  }

  // The command table's commands answer pages on the local origin only.
  if (origin != settings::localOrigin) return responder.reject(notAllowed(message->command));
  // The name is copied, not moved, because the rejection below still needs it.
  PageCommand command{message->command, std::move(message->args), responder};
  // An unset handler and one that returns false end in the same rejection, so false has to mean
  // that the command was not taken.
  if (!invokeHandler_ || !invokeHandler_(command))
    responder.reject("Command " + message->command + " not found");
}

}  // namespace kelbo
