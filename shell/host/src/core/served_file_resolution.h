// Which served file answers a request of the local file scheme.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelbo {

// Exact path ("/index.html") to the file's plain bytes, or nothing.
using ServedFileLookup =
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view path)>;

struct ServedResponse {
  std::string path;  // the table path that answered
  std::vector<std::uint8_t> bytes;
};

// Tries the request path as it is, with ".html" and with "/index.html"; then the same without its
// first folder, and so on; at last "/index.html" itself. Nothing only when not even that can be
// read.
std::optional<ServedResponse> resolveServedFile(std::string_view requestPath,
                                                const ServedFileLookup& lookup);

}  // namespace kelbo
