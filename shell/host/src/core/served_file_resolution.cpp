#include "core/served_file_resolution.h"

#include <array>
#include <utility>

#include "core/percent_decoding.h"

namespace kelbo {

std::optional<ServedResponse> resolveServedFile(std::string_view requestPath,
                                                const ServedFileLookup& lookup) {
  if (requestPath.ends_with('/')) requestPath.remove_suffix(1);
  std::string name = percentDecode(requestPath);
  if (name.starts_with('/')) name.erase(0, 1);
  if (name.empty()) name = "index.html";

  const std::array candidates{"/" + name, "/" + name + ".html", "/" + name + "/index.html",
                              std::string("/index.html")};
  for (const std::string& candidate : candidates) {
    if (auto bytes = lookup(candidate)) return ServedResponse{candidate, std::move(*bytes)};
  }
  return std::nullopt;
}

}  // namespace kelbo
