// How the program reads its pages' local storage for a stored value while it runs. The shell reads
// the database every few hundred milliseconds while it waits for a write, and a read costs as much
// as the document is long, millions of characters; what the file system says of the database's
// files costs next to nothing. So a database that has not changed since the last read of the same
// key is not read again.
#pragma once

#include <optional>
#include <string>

#include "core/error.h"
#include "core/stored_item_check.h"

namespace kelbo::sqlite {

// storedTextDigest, or the result of the last read of `key` in the database at `databasePath` in
// this process while its files show no write since. Safe to call from several threads at once.
Result<std::optional<std::string>> storedTextDigestUnlessUnchanged(const std::string& databasePath,
                                                                   const std::string& key);

// Reads the local storage below `dataDirectory` that way.
StoreReading localStorageReading(const std::string& dataDirectory);

}  // namespace kelbo::sqlite
