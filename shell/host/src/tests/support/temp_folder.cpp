#include "temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kelbo {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelbo-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The web view's helper processes may still add or drop a file (a storage journal) while the folder
// is removed; a walk that trips over one is repeated, and a destructor never throws.
TempFolder::~TempFolder() {
  std::error_code error;
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::filesystem::remove_all(path_, error);
    if (!error) return;
  }
}

}  // namespace kelbo
