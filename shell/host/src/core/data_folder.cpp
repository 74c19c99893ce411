/*
 * Finds out whether a data folder is usable by trying it: the code creates the folder, writes and
 * reads back a probe file, opens the stored files and takes a lock. The checks return a German
 * text for the user, or nothing when they find no problem, and keep no state between calls.
 * DataFolderLock alone holds something, its open descriptor. The folder has to exist before the
 * probe, the walk or the lock can succeed, so createdFolderProblem comes first.
 */
#include "core/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "kelbo/build_settings.h"

namespace kelbo {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view probeText = "Kelbo Time Tracker";

std::string systemReason(int error) { return std::strerror(error); }

// Writes the probe, reads it back and removes it; the errno of the first failure, else 0.
int probeFailure(const fs::path& probe) {
  const int out = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return errno;
  const bool written =
      write(out, probeText.data(), probeText.size()) == static_cast<ssize_t>(probeText.size());
  int failure = written ? 0 : (errno ? errno : ENOSPC);
  // fsync brings out write errors that the kernel might otherwise report late or not at all. The
  // first failure is kept, so later steps do not overwrite its errno.
  if (fsync(out) != 0 && !failure) failure = errno;
  if (close(out) != 0 && !failure) failure = errno;
  if (!failure) {
    char back[probeText.size()];
    const int in = open(probe.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
      failure = errno;
    } else {
      if (read(in, back, sizeof back) != static_cast<ssize_t>(sizeof back) ||
          std::string_view(back, sizeof back) != probeText)
        failure = errno ? errno : EIO;
      close(in);
    }
  }
  // Reached whatever failed after the first open, so a failed probe is cleaned up too.
  unlink(probe.c_str());
  return failure;
}

// Named for the process, so that no other start removes it while this one reads it back.
std::string probeName() { return ".kelbo-schreibprobe-" + std::to_string(getpid()); }

std::string folderNotWritable(int failure) {
  return "In den Ordner kann nicht geschrieben werden: " + systemReason(failure);
}

}  // namespace

std::optional<std::string> createdFolderProblem(const std::string& folder) {
  std::error_code error;
  // Gives an existing file its own message. Errors of these two queries are not reported, as
  // create_directories sets error anew.
  if (fs::exists(folder, error) && !fs::is_directory(folder, error))
    return "Der Pfad ist eine Datei, kein Ordner.";
  fs::create_directories(folder, error);
  if (error) return "Der Ordner kann nicht angelegt werden: " + error.message();
  return std::nullopt;
}

std::optional<std::string> writeProblem(const std::string& folder) {
  if (const int failure = probeFailure(fs::path(folder) / probeName()))
    return folderNotWritable(failure);
  return std::nullopt;
}

std::optional<std::string> dataFolderProblem(const std::string& folder) {
  if (auto problem = createdFolderProblem(folder)) return problem;
  return writeProblem(folder);
}

std::optional<std::string> storedFilesProblem(const std::string& folder) {
  std::error_code error;
  // An error while walking ends the loop and is reported after it; a missing folder ends up there
  // as well.
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!entry->is_regular_file(error)) continue;
    const fs::path& file = entry->path();
    const int descriptor = open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
      return "Die Datei " + file.string() + " kann nicht geöffnet werden: " + systemReason(errno);
    // F_GETLK takes no lock: it fills probe with a conflicting lock, or sets l_type to F_UNLCK
    // when there is none. The zeroed l_start and l_len cover the whole file. Locks held by this
    // process itself do not show up.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = fcntl(descriptor, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    // Closing a descriptor drops the fcntl record locks this process has on the file, so run this
    // check before the program locks its stored files itself.
    close(descriptor);
    if (locked) return "Die Datei " + file.string() + " ist von einem anderen Programm gesperrt.";
  }
  if (error) return "Der Ordner kann nicht gelesen werden: " + error.message();
  return std::nullopt;
}

std::string localStorageFolder(const std::string& dataFolder) {
  return (fs::path(dataFolder) / "localstorage").string();
}

std::string localStorageDatabase(const std::string& dataFolder) {
  // WebKit names it after the origin: scheme, host and port (none, so 0).
  return (fs::path(localStorageFolder(dataFolder)) /
          (std::string(settings::localScheme) + "_localhost_0.localstorage"))
      .string();
}

Result<bool> DataFolderLock::take(const std::string& folder) {
  const fs::path file = fs::path(folder) / "kelbo-time-tracker.lock";
  // O_CLOEXEC keeps the descriptor out of programs started from here; one that inherited it would
  // go on holding the lock after this process ends.
  descriptor_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor_ < 0) return Error{folderNotWritable(errno)};
  if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return true;
  // Saved at once, since close may change errno.
  const int failure = errno;
  close(descriptor_);
  descriptor_ = -1;
  if (failure == EWOULDBLOCK) return false;
  return Error{"Der Ordner kann nicht gesperrt werden: " + systemReason(failure)};
}

DataFolderLock::~DataFolderLock() {
  // Closing the descriptor releases the lock; the lock file itself stays in the folder.
  if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace kelbo
