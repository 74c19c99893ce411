#include "platform/sqlite/stored_text.h"

#include <cstring>
#include <memory>
#include <utility>

namespace kelbo::sqlite {

Result<std::optional<std::u16string>> storedText(sqlite3* database, std::string_view key) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database, "SELECT value FROM ItemTable WHERE key = ?1", -1, &raw,
                         nullptr) != SQLITE_OK)
    return Error{sqlite3_errmsg(database)};
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
  sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int status = sqlite3_step(raw);
  if (status == SQLITE_DONE) return std::nullopt;
  if (status != SQLITE_ROW) return Error{sqlite3_errmsg(database)};
  const void* bytes = sqlite3_column_blob(raw, 0);
  const int size = sqlite3_column_bytes(raw, 0);
  if (size > 0 && !bytes) return Error{sqlite3_errmsg(database)};
  if (size % 2 != 0) return Error{"der gespeicherte Wert ist kein UTF-16-Text"};
  std::u16string text(static_cast<std::size_t>(size) / 2, u'\0');
  if (size > 0) std::memcpy(text.data(), bytes, static_cast<std::size_t>(size));
  return std::optional(std::move(text));
}

}  // namespace kelbo::sqlite
