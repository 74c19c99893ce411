#include "core/store_signature.h"

namespace kelbo {

namespace {

// Beyond a tick of the clock file systems stamp writes with (a few milliseconds, a second where
// they keep whole seconds) and the moment between a commit's last write and its showing.
constexpr std::int64_t settledNs = 1'500'000'000;

bool settled(const FileSignature& file, std::int64_t takenNs) {
  return !file.present || takenNs - file.modifiedNs >= settledNs;
}

}  // namespace

bool holdsWhileUnchanged(const StoreSignature& signature, std::int64_t takenNs) {
  return settled(signature.database, takenNs) && settled(signature.wal, takenNs);
}

}  // namespace kelbo
