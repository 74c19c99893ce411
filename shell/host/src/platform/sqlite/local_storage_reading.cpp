/*
 * Answers a repeated question about a stored value from memory for as long as stat(2) shows the
 * same database and -wal files. Each call takes the clock, then the signature, and reads the
 * database only when LastReads has no entry with that signature. The entries live in one
 * process-wide map, which a mutex guards.
 */
#include "platform/sqlite/local_storage_reading.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

#include "core/data_folder.h"
#include "core/store_signature.h"
#include "platform/sqlite/stored_text_digest.h"

namespace kelbo::sqlite {

namespace {

// Nothing when stat(2) fails for another reason than a missing file.
std::optional<FileSignature> fileSignature(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    // A missing file is a state of its own, with present left at its default, so a -wal that
    // appears or goes changes the signature. For example, 2 s and 5 ns become 2'000'000'005 below.
    if (errno == ENOENT) return FileSignature{};
    return std::nullopt;
  }
  return FileSignature{
      .present = true,
      .device = status.st_dev,
      .inode = status.st_ino,
      .size = static_cast<std::uint64_t>(status.st_size),
      .modifiedNs = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
}

std::optional<StoreSignature> storeSignature(const std::string& databasePath) {
  auto database = fileSignature(databasePath);
  auto wal = fileSignature(databasePath + "-wal");
  // Without both signatures a change could go unnoticed, so the caller then reads the database and
  // keeps nothing.
  if (!database || !wal) return std::nullopt;
  return StoreSignature{*database, *wal};
}

std::int64_t systemClockNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

struct LastRead {
  StoreSignature signature;
  std::optional<std::string> digest;
};

// The last read of each database and key that holds while their files keep its signature.
class LastReads {
 public:
  // The outer optional is empty when no kept read matches; the inner one is the kept result, which
  // may itself be empty. The caller must test only the outer one, or an empty result would be read
  // again each time.
  std::optional<std::optional<std::string>> find(const std::string& databasePath,
                                                 const std::string& key,
                                                 const StoreSignature& signature) {
    const std::lock_guard lock(mutex_);
    const auto last = reads_.find({databasePath, key});
    if (last == reads_.end() || !(last->second.signature == signature)) return std::nullopt;
    return last->second.digest;
  }
  void keep(const std::string& databasePath, const std::string& key, LastRead read) {
    const std::lock_guard lock(mutex_);
    reads_.insert_or_assign({databasePath, key}, std::move(read));
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, LastRead> reads_;
};

LastReads& lastReads() {
  static LastReads reads;
  return reads;
}

}  // namespace

Result<std::optional<std::string>> storedTextDigestUnlessUnchanged(const std::string& databasePath,
                                                                   const std::string& key) {
  // The clock first: a write after it is stamped no earlier than a tick before it.
  const std::int64_t takenNs = systemClockNs();
  const auto signature = storeSignature(databasePath);
  if (!signature) return storedTextDigest(databasePath, key);
  if (auto digest = lastReads().find(databasePath, key, *signature)) return std::move(*digest);
  // The signature was taken before this read. A write that lands in between changes the files, so
  // the next call finds no match and reads again. The lock is not held here, so two threads may
  // both read the same key.
  auto read = storedTextDigest(databasePath, key);
  // An error such as a lock held just now is no result to keep.
  if (auto* digest = std::get_if<std::optional<std::string>>(&read);
      digest && holdsWhileUnchanged(*signature, takenNs))
    lastReads().keep(databasePath, key, {*signature, *digest});
  return read;
}

StoreReading localStorageReading(const std::string& dataDirectory) {
  return storeReadingOf([database = localStorageDatabase(dataDirectory)](const std::string& key) {
    return storedTextDigestUnlessUnchanged(database, key);
  });
}

}  // namespace kelbo::sqlite
