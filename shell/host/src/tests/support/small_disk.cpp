/*
 * Mounts a tmpfs over a temporary folder and fills or frees it by means of a single filler file.
 */
#include "small_disk.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace kelbo {

namespace {

namespace fs = std::filesystem;

fs::path fillerIn(const fs::path& disk) { return disk / "filler"; }

}  // namespace

SmallDisk::SmallDisk(const std::string& size) {
  const char* failed = nullptr;
  // The order matters: the namespace comes first, then its mounts become private so that the tmpfs
  // does not spread to the host. The first step that fails ends the chain.
  if (unshare(CLONE_NEWNS) != 0)
    failed = "unshare";
  else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    failed = "private mounts";
  else if (mount("tmpfs", path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
    failed = "mount tmpfs";
  if (failed)
    unavailable_ = std::string("a small disk of the test's own could not be mounted (") + failed +
                   ": " + std::strerror(errno) + "); it needs the rights to mount, as root has";
}

SmallDisk::~SmallDisk() {
  // A detached mount goes even while a file on it is open.
  if (!unavailable_) umount2(path().c_str(), MNT_DETACH);
}

void fillUp(const fs::path& disk) {
  // Appending lets a second call take up newly freed room instead of truncating the filler.
  std::ofstream out(fillerIn(disk), std::ios::binary | std::ios::app);
  const std::vector<char> block(4 * 1024);
  while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
}

void makeRoom(const fs::path& disk) { fs::remove(fillerIn(disk)); }

}  // namespace kelbo
