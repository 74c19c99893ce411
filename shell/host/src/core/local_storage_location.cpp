#include "core/local_storage_location.h"

#include "kelbo/build_settings.h"

namespace kelbo {

std::string localStorageFolder(const std::string& dataDirectory) {
  return dataDirectory + "/localstorage";
}

// The engine names the file after the origin: scheme, host and port (0 for none).
std::string localStorageDatabase(const std::string& dataDirectory) {
  return localStorageFolder(dataDirectory) + "/" + std::string(settings::localScheme) +
         "_localhost_0.localstorage";
}

}  // namespace kelbo
