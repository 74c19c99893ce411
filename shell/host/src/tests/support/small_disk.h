// A small file system of the test's own (a tmpfs), for what the program does when its disk is full.
// It is mounted in a mount namespace of the test process, which the process's children share and
// which ends with it; that takes the rights to mount (root, as in CI).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace kelbo {

class SmallDisk {
 public:
  // `size` as tmpfs takes it ("2m").
  explicit SmallDisk(const std::string& size = "2m");
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Why no disk could be mounted here; nothing when it is.
  const std::optional<std::string>& unavailable() const { return unavailable_; }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::optional<std::string> unavailable_;
};

// Writes a filler file into the folder `disk` until its file system has no room left; `makeRoom`
// removes the filler again.
void fillUp(const std::filesystem::path& disk);
void makeRoom(const std::filesystem::path& disk);

}  // namespace kelbo
