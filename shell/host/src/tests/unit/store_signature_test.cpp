/*
 * Checks holdsWhileUnchanged, which decides from the modification times of a database and its -wal
 * whether a read may be relied on while the files keep their signature.
 */
#include "core/store_signature.h"

#include <gtest/gtest.h>

namespace kelbo {
namespace {

constexpr std::int64_t second = 1'000'000'000;
constexpr std::int64_t now = 1'700'000'000 * second;

// Everything but the time is the same in each signature, so the time alone decides.
FileSignature writtenAt(std::int64_t modifiedNs) {
  return {.present = true, .device = 1, .inode = 2, .size = 4096, .modifiedNs = modifiedNs};
}

// A default signature stands for an absent file and does not stand in the way. One second of quiet
// is too short, sixty are enough.
TEST(StoreSignature, AReadHoldsOnlyOnceTheFilesHaveNotBeenWrittenForAWhile) {
  const struct {
    const char* name;
    StoreSignature signature;
    bool holds;
  } cases[] = {
      {"no database yet", {}, true},
      {"both written long ago", {writtenAt(now - 60 * second), writtenAt(now - 60 * second)}, true},
      {"no -wal", {writtenAt(now - 60 * second), {}}, true},
      {"the -wal written a moment ago",
       {writtenAt(now - 60 * second), writtenAt(now - second)},
       false},
      {"the database written a moment ago", {writtenAt(now - second / 2), {}}, false},
      {"a stamp ahead of the clock", {writtenAt(now + 60 * second), {}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(holdsWhileUnchanged(c.signature, now), c.holds) << c.name;
}

}  // namespace
}  // namespace kelbo
