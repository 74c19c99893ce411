// Every page command that reaches the shell over the bridge passes here: the caller is checked,
// then the shell carries the command out itself or hands it to the invoke handler.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/page_command.h"
#include "kelbo/permissions.h"

namespace kelbo {

// A command the shell carries out itself once the permission set allows it.
struct ShellCommand {
  std::function<void(const nlohmann::json& args, const Responder& responder)> run;
  // Whether the permission check also takes the command's "url" argument.
  bool checksUrlScope = false;
};

using ShellCommands = std::map<std::string, ShellCommand, std::less<>>;

// Where a command came from, as the shell itself knows it; the page's own words are not trusted.
struct CommandSource {
  std::string_view windowLabel;
  std::string_view pageUrl;
};

class CommandDispatch {
 public:
  CommandDispatch(std::string invokeKey, PermissionSet permissions, ShellCommands shellCommands,
                  InvokeHandler invokeHandler);

  // `message` is the bridge's JSON text: {"key": …, "cmd": …, "args": …}.
  void dispatch(std::string_view message, CommandSource source, const Responder& responder) const;

  // What every call must carry; the bridge gives it to the page.
  const std::string& invokeKey() const { return invokeKey_; }

 private:
  std::string invokeKey_;
  PermissionSet permissions_;
  ShellCommands shellCommands_;
  InvokeHandler invokeHandler_;
};

}  // namespace kelbo
