#include "core/served_file_resolution.h"

#include <utility>

#include "core/percent_decoding.h"

namespace kelbo {

std::optional<ServedResponse> resolveServedFile(std::string_view requestPath,
                                                const ServedFileLookup& lookup) {
  if (requestPath.ends_with('/')) requestPath.remove_suffix(1);
  std::string name = percentDecode(requestPath);
  if (name.starts_with('/')) name.erase(0, 1);
  if (name.empty()) name = "index.html";

  // An unknown path below a folder is looked for again without its first folder, until none is
  // left: the forwarding page's relative address, taken below such a folder, then finds the page it
  // names instead of the forwarding page again, which would forward deeper without end.
  for (std::string_view path = name;;) {
    for (const std::string_view suffix : {"", ".html", "/index.html"}) {
      std::string candidate = "/";
      candidate.append(path).append(suffix);
      if (auto bytes = lookup(candidate)) return ServedResponse{candidate, std::move(*bytes)};
    }
    const auto folderEnd = path.find('/');
    if (folderEnd == std::string_view::npos) break;
    path.remove_prefix(folderEnd + 1);
    if (path.empty()) break;
  }
  if (auto bytes = lookup("/index.html")) return ServedResponse{"/index.html", std::move(*bytes)};
  return std::nullopt;
}

}  // namespace kelbo
