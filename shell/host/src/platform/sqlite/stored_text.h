// The text the page stored under a key, read from the web view's local storage database.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

namespace kelbo::sqlite {

// The value stored under `key` in `database`, UTF-16 code units in the machine's byte order as
// local storage keeps them; nothing when no item has that key. An error when SQLite cannot read
// it or it is no whole number of code units.
Result<std::optional<std::u16string>> storedText(sqlite3* database, std::string_view key);

}  // namespace kelbo::sqlite
