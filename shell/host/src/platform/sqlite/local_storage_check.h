// The page's local storage database as the web view's network process keeps it (SQLite in WAL
// mode; table ItemTable, a TEXT key and a BLOB value of UTF-16LE text per item), read beside it
// or before it opens the database.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

namespace kelbo::sqlite {

struct CloseDatabase {
  void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// Opens the database `file` for reading only, also while another program writes it: what its -wal
// holds is read through the -shm that such a program keeps. Never creates, changes, checkpoints or
// removes the database, its -wal or its -shm; fails when the database or, beside a -wal, its -shm
// is missing.
Result<Database> openReadOnly(const std::string& file);

// Why the web view, opening the database `file`, would lose what it holds, in words for the user:
// it cannot be read, fails SQLite's quick check, holds items but none under `key`, or holds under
// `key` a text that the page cannot take as its document (no JSON object). Says so apart when the
// process may not read one of the files. Nothing when it is intact, holds no items or is missing
// (a first start). Reads only; the files are left byte for byte as they were.
std::optional<std::string> localStorageProblem(const std::string& file, std::string_view key);

}  // namespace kelbo::sqlite
