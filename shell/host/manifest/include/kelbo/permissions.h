// Which platform page commands a page may call.
#pragma once

#include <optional>
#include <string_view>

namespace kelbo {

// The fixed set of 94 commands in ten groups, granted to window "main" on the shell's own origin.
class PermissionSet {
 public:
  // `url` is the address argument of open_url; other commands pass nothing.
  bool allows(std::string_view windowLabel, std::string_view pageOrigin, std::string_view command,
              std::optional<std::string_view> url = std::nullopt) const;
};

}  // namespace kelbo
