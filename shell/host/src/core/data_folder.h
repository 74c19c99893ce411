// Checks of the data folder before anything reads or writes the user's data in it.
#pragma once

#include <optional>
#include <string>

#include "core/error.h"

namespace kelbo {

// Why `folder` cannot be a folder for the data, in words for the user; nothing when it can.
// Creates it and its parents when missing.
std::optional<std::string> createdFolderProblem(const std::string& folder);

// Why files cannot be written to `folder` and read back; nothing when they can. The probe file is
// named for this process and removed again.
std::optional<std::string> writeProblem(const std::string& folder);

// Both of the above: creates `folder` when missing and probes it.
std::optional<std::string> dataFolderProblem(const std::string& folder);

// Why one of the stored files below `folder` cannot be used (opened for reading and writing, not
// locked by another program); nothing when all can.
std::optional<std::string> storedFilesProblem(const std::string& folder);

// Where the web view keeps the local storage of the program's pages below `dataFolder`, and the
// database of the served pages' origin there.
std::string localStorageFolder(const std::string& dataFolder);
std::string localStorageDatabase(const std::string& dataFolder);

// Held for the life of the program: one program per data folder.
class DataFolderLock {
 public:
  // Takes the lock file in the existing `folder`: true when taken, false when another program
  // holds it; an error when the lock file cannot be opened.
  Result<bool> take(const std::string& folder);
  ~DataFolderLock();

 private:
  int descriptor_ = -1;
};

}  // namespace kelbo
