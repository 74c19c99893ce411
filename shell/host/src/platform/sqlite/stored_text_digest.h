// Reads what the web view's local storage database holds, without writing to it.
#pragma once

#include <optional>
#include <string>

namespace kelbo::sqlite {

// SHA-256 in lowercase hex of the UTF-8 form of the value stored under `key` in the local storage
// database at `databasePath`; nothing when the file, its table or the key cannot be read.
std::optional<std::string> storedTextDigest(const std::string& databasePath,
                                            const std::string& key);

}  // namespace kelbo::sqlite
