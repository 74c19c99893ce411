#include "temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelbo {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelbo-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() { std::filesystem::remove_all(path_); }

}  // namespace kelbo
