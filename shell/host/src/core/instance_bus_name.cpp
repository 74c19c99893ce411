/*
 * Builds the bus name in one pass over the identifier and appends a hash of the data folder as the
 * last element, so equal inputs give the same name in every process.
 */
#include "core/instance_bus_name.h"

#include <cstdint>
#include <cstdio>

namespace kelbo {

namespace {

// FNV-1a: stable across runs and builds, unlike std::hash.
std::uint64_t folderHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    // Without the cast, a byte above 127 would be negative where char is signed and would flip the
    // hash's upper bits too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

bool isBusNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string instanceBusName(std::string_view identifier, std::string_view dataFolder) {
  std::string name;
  bool elementStart = true;
  for (const char c : identifier) {
    if (c == '.') {
      // Leading and doubled dots would make empty elements: "a..b" becomes "a.b".
      if (!elementStart) name += '.';
      elementStart = true;
      continue;
    }
    // An element may not begin with a digit.
    if (elementStart && c >= '0' && c <= '9') name += '_';
    // For example, "com.9x-y" becomes "com._9x_y".
    name += isBusNameCharacter(c) ? c : '_';
    elementStart = false;
  }
  char folder[24];
  // The "f" keeps this element from starting with a digit; with 16 hex digits and the terminator
  // it takes 18 of the 24 bytes.
  std::snprintf(folder, sizeof folder, "f%016llx",
                static_cast<unsigned long long>(folderHash(dataFolder)));
  if (!name.empty()) name += '.';
  return name + folder;
}

}  // namespace kelbo
