// Checks of the data folder before anything reads or writes the user's data in it.
#pragma once

#include <optional>
#include <string>

namespace kelbo {

// Why the folder cannot hold the data, in words for the user; nothing when it can. Creates the
// folder when it is missing and writes, reads and removes a small probe file in it.
std::optional<std::string> dataFolderProblem(const std::string& folder);

// Why one of the stored files below `folder` cannot be used (opened for reading and writing, not
// locked by another program); nothing when all can.
std::optional<std::string> storedFilesProblem(const std::string& folder);

// Held for the life of the program: one program per data folder.
class DataFolderLock {
 public:
  // Takes the lock file in `folder`; false when another program holds it.
  bool take(const std::string& folder);
  ~DataFolderLock();

 private:
  int descriptor_ = -1;
};

}  // namespace kelbo
