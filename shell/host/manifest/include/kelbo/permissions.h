// Which of the built-in page commands a page may call.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kelbo {

struct PlatformCommand {
  std::string_view group;
  std::string_view name;
};

// The fixed set of 94 commands in ten groups, granted to window "main" on the local origin
// (kelbo://localhost).
class PermissionSet {
 public:
  static constexpr std::string_view grantedWindowLabel = "main";

  // `url` is the address argument of open_url; other commands pass nothing. Commands are named
  // without their group: a name that several groups share is allowed for each of them. The shell's
  // own commands (kv_fetch) are not platform commands and are not checked here.
  bool allows(std::string_view windowLabel, std::string_view pageOrigin, std::string_view command,
              std::optional<std::string_view> url = std::nullopt) const;

  static std::span<const PlatformCommand> commands();
};

}  // namespace kelbo
