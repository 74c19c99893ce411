#include "platform/sqlite/stored_text_digest.h"

#include <glib.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <variant>

#include "core/data_folder.h"
#include "platform/sqlite/local_storage_check.h"

namespace kelbo::sqlite {

namespace {

// The network process writes the database at the same time; a read waits this long for its lock.
constexpr int busyTimeoutMs = 100;

// Local storage keeps values as UTF-16 in the machine's byte order.
std::optional<std::string> utf8FromUtf16(const void* bytes, int size) {
  if (size == 0) return std::string();
  if (size % 2 != 0) return std::nullopt;
  char* text =
      g_utf16_to_utf8(static_cast<const gunichar2*>(bytes), size / 2, nullptr, nullptr, nullptr);
  if (!text) return std::nullopt;
  std::string result(text);
  g_free(text);
  return result;
}

}  // namespace

Result<std::optional<std::string>> storedTextDigest(const std::string& databasePath,
                                                    const std::string& key) {
  std::error_code error;
  // Before the first write the engine has made no database: nothing is stored.
  if (!std::filesystem::exists(databasePath, error) && !error) return std::nullopt;
  auto opened = openReadOnly(databasePath);
  if (auto* failed = std::get_if<Error>(&opened)) return std::move(*failed);
  const Database& database = std::get<Database>(opened);
  sqlite3_busy_timeout(database.get(), busyTimeoutMs);

  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(database.get(), "SELECT value FROM ItemTable WHERE key = ?", -1, &prepared,
                         nullptr) != SQLITE_OK)
    return Error{sqlite3_errmsg(database.get())};
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared,
                                                                             sqlite3_finalize);
  sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int step = sqlite3_step(statement.get());
  if (step == SQLITE_DONE) return std::nullopt;
  if (step != SQLITE_ROW) return Error{sqlite3_errmsg(database.get())};

  const void* value = sqlite3_column_blob(statement.get(), 0);
  const auto text = utf8FromUtf16(value, sqlite3_column_bytes(statement.get(), 0));
  if (!text) return Error{"the stored value is no UTF-16 text"};
  char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, text->data(),
                                               static_cast<gssize>(text->size()));
  std::string result(digest);
  g_free(digest);
  return std::optional(std::move(result));
}

StoreReading localStorageReading(const std::string& dataDirectory) {
  return storeReadingOf([database = localStorageDatabase(dataDirectory)](const std::string& key) {
    return storedTextDigest(database, key);
  });
}

}  // namespace kelbo::sqlite
