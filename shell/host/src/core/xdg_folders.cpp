/*
 * Tests only the first character of `value`, so an empty variable leads to the fallback like an
 * unset one.
 */
#include "core/xdg_folders.h"

namespace kelbo {

std::string xdgBaseFolder(const char* value, std::string_view home, std::string_view fallback) {
  if (value && value[0] == '/') return value;
  std::string folder(home);
  if (!folder.ends_with('/')) folder += '/';
  return folder.append(fallback);
}

}  // namespace kelbo
