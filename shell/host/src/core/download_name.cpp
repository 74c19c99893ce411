#include "core/download_name.h"

namespace kelbo {

std::string downloadFileName(std::string_view suggested, unsigned attempt) {
  if (suggested.empty()) suggested = "download";
  if (attempt == 0) return std::string(suggested);
  // A leading dot starts a hidden file's name, not an extension.
  auto dot = suggested.rfind('.');
  if (dot == 0 || dot == std::string_view::npos) dot = suggested.size();
  return std::string(suggested.substr(0, dot)) + " (" + std::to_string(attempt) + ")" +
         std::string(suggested.substr(dot));
}

}  // namespace kelbo
