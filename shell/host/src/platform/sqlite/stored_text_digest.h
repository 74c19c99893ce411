// Reads what the web view's local storage database holds, without writing to it.
#pragma once

#include <optional>
#include <string>

#include "core/error.h"

namespace kelbo::sqlite {

// The name of the value stored under `key` in the local storage database at `databasePath`: SHA-256
// in lowercase hex of its UTF-8 form without the spaces (U+0020) around it. Nothing when there is
// no such item (or no database yet), an error when the file, its table or the value cannot be read.
Result<std::optional<std::string>> storedTextDigest(const std::string& databasePath,
                                                    const std::string& key);

}  // namespace kelbo::sqlite
