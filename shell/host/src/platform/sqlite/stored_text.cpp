/*
 * Reads one item's value in pieces through an SQLite blob handle, so that a long value need not be
 * copied out whole. After open has found the row, nextPiece moves read_ forward until it returns
 * an empty view, which means the end or a failure kept in error_.
 */
#include "platform/sqlite/stored_text.h"

#include <algorithm>
#include <utility>

namespace kelbo::sqlite {

namespace {

// Small enough to stay in memory the process already has.
constexpr int pieceBytes = 64 * 1024;

}  // namespace

Result<std::optional<StoredText>> StoredText::open(sqlite3* database, std::string_view key) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database, "SELECT rowid FROM ItemTable WHERE key = ?1", -1, &raw,
                         nullptr) != SQLITE_OK)
    return Error{sqlite3_errmsg(database)};
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
  sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int status = sqlite3_step(raw);
  if (status == SQLITE_DONE) return std::nullopt;
  if (status != SQLITE_ROW) return Error{sqlite3_errmsg(database)};
  // The statement still stands on its row, which keeps the read transaction open, so the rowid
  // stays valid until the blob is opened.
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(database, "main", "ItemTable", "value", sqlite3_column_int64(raw, 0), 0,
                        &blob) != SQLITE_OK) {
    sqlite3_blob_close(blob);
    return Error{sqlite3_errmsg(database)};
  }
  StoredText text(database, blob);
  if (text.bytes_ % 2 != 0) return Error{"der gespeicherte Wert ist kein UTF-16-Text"};
  return std::optional(std::move(text));
}

StoredText::StoredText(sqlite3* database, sqlite3_blob* blob)
    : database_(database), blob_(blob), bytes_(sqlite3_blob_bytes(blob)) {}

std::u16string_view StoredText::nextPiece() {
  const int size = std::min(pieceBytes, bytes_ - read_);
  if (size == 0 || error_) return {};
  // Two bytes make one UTF-16 unit: a value of 100,000 bytes gives 32,768 units, then 17,232, then
  // an empty view. Each call overwrites piece_, so a view holds only until the next one.
  piece_.resize(static_cast<std::size_t>(size) / 2);
  if (sqlite3_blob_read(blob_.get(), piece_.data(), size, read_) != SQLITE_OK) {
    error_ = Error{sqlite3_errmsg(database_)};
    return {};
  }
  read_ += size;
  return {piece_.data(), piece_.size()};
}

}  // namespace kelbo::sqlite
