/*
 * Joins origin and path with one slash, so "/index.html", "index.html" and "" all give the root.
 */
#include "core/window_address.h"

namespace kelbo {

std::string windowAddress(std::string_view localOrigin, std::string_view url) {
  if (url.starts_with('/')) url.remove_prefix(1);
  if (url == "index.html") url = {};
  return std::string(localOrigin) + "/" + std::string(url);
}

}  // namespace kelbo
