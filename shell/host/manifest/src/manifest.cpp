/*
 * Fills the manifest from the build-time settings, the caller's file table and an icon decoded
 * from PNG bytes. The shorter overload adds the compiled-in icon and calls the other, so both give
 * the same result apart from the icon.
 */
#include "kelbo/manifest.h"

#include <utility>

#include "kelbo/build_settings.h"
#include "png_icon.h"

namespace kelbo {

Manifest build_manifest(ServedFileTable files) {
  return build_manifest(std::move(files), embeddedWindowIconPng());
}

Manifest build_manifest(ServedFileTable files, std::span<const std::uint8_t> iconPng) {
  return Manifest{
      .product = {.name = std::string(settings::productName),
                  .version = {.major = settings::productVersionMajor,
                              .minor = settings::productVersionMinor,
                              .patch = settings::productVersionPatch},
                  .identifier = std::string(settings::identifier)},
      .packageDescription = std::string(settings::packageDescription),
      .windowIcon = decodePngIcon(iconPng),
      .files = std::move(files),
      .permissions = {},
  };
}

}  // namespace kelbo
