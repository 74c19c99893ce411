// What the shell takes from the application at start-up: identity, served files, permissions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelbo/permissions.h"
#include "kelbo/served_files.h"

namespace kelbo {

struct SemanticVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
};

struct ProductInfo {
  std::string name;
  SemanticVersion version;
  std::string identifier;
};

// Straight RGBA pixels, rows top to bottom.
struct Icon {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> rgba;
};

struct Manifest {
  ProductInfo product;
  std::string packageDescription;
  std::optional<Icon> windowIcon;
  ServedFileTable files;
  PermissionSet permissions;
};

// Fixed at build time; only the window icon can be missing (start-up goes on without it).
Manifest build_manifest(ServedFileTable files);
// The same with the window icon decoded from `iconPng` instead of the icon compiled into the
// program.
Manifest build_manifest(ServedFileTable files, std::span<const std::uint8_t> iconPng);

}  // namespace kelbo
