// What the file system says of the local storage database's files: enough to tell, without reading
// the database, that it has not changed since an earlier read. SQLite in WAL mode writes every
// commit to the database file or its -wal.
#pragma once

#include <cstdint>

namespace kelbo {

// One file as stat(2) gives it; `present` is false for a file that is not there.
struct FileSignature {
  bool present = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // system clock, since the epoch
  bool operator==(const FileSignature&) const = default;
};

// The database file and its -wal.
struct StoreSignature {
  FileSignature database;
  FileSignature wal;
  bool operator==(const StoreSignature&) const = default;
};

// Whether a read begun after `signature` was taken, at `takenNs` on the system clock, holds for as
// long as the files keep that signature. Not when one of them was written just before: a file
// system stamps a write with a clock that moves in ticks, so that a later write within the same
// tick can keep the signature; and a commit shows to readers only a moment after its last write.
bool holdsWhileUnchanged(const StoreSignature& signature, std::int64_t takenNs);

}  // namespace kelbo
