/*
 * Finds a media type by taking the last name of a path, cutting it at its last dot and searching a
 * small table from the top.
 */
#include "core/media_types.h"

#include <array>

#include "core/ascii_case.h"

namespace kelbo {

namespace {

struct Extension {
  std::string_view suffix;
  std::string_view type;
};

// The stated size must grow with the list: one entry too many does not compile.
constexpr std::array<Extension, 20> extensions{{
    {".html", "text/html"},
    {".htm", "text/html"},
    {".css", "text/css"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".ico", "image/x-icon"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".txt", "text/plain"},
    {".wasm", "application/wasm"},
}};

}  // namespace

std::optional<std::string_view> mediaTypeOfExtension(std::string_view path) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name. Cutting here first keeps
  // a folder's dot from counting: "/v1.2/readme" has no extension.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  for (const Extension& extension : extensions) {
    // The suffix keeps its dot, as in the table: "app.min.JS" is looked up as ".JS" and matches
    // ".js".
    if (equalsIgnoringCase(name.substr(dot), extension.suffix)) return extension.type;
  }
  return std::nullopt;
}

}  // namespace kelbo
