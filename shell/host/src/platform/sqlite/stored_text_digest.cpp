#include "platform/sqlite/stored_text_digest.h"

#include <glib.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>

#include "core/data_folder.h"
#include "platform/sqlite/local_storage_check.h"
#include "platform/sqlite/stored_text.h"

namespace kelbo::sqlite {

namespace {

// The network process writes the database at the same time; a read waits this long for its lock.
constexpr int busyTimeoutMs = 100;

std::optional<std::string> utf8FromUtf16(const std::u16string& text) {
  if (text.empty()) return std::string();
  char* converted = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                    static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
  if (!converted) return std::nullopt;
  std::string result(converted);
  g_free(converted);
  return result;
}

}  // namespace

Result<std::optional<std::string>> storedTextDigest(const std::string& databasePath,
                                                    const std::string& key) {
  std::error_code missing;
  // Before the first write the engine has made no database: nothing is stored.
  if (!std::filesystem::exists(databasePath, missing) && !missing) return std::nullopt;
  auto connection = openReadOnly(databasePath);
  if (auto* failed = std::get_if<Error>(&connection)) return std::move(*failed);
  const Database& database = std::get<Database>(connection);
  sqlite3_busy_timeout(database.get(), busyTimeoutMs);

  auto opened = StoredText::open(database.get(), key);
  if (auto* failed = std::get_if<Error>(&opened)) return std::move(*failed);
  auto& stored = std::get<std::optional<StoredText>>(opened);
  if (!stored) return std::nullopt;
  std::u16string whole;
  whole.reserve(stored->size());
  for (auto piece = stored->nextPiece(); !piece.empty(); piece = stored->nextPiece())
    whole += piece;
  if (stored->error()) return *stored->error();
  const auto text = utf8FromUtf16(whole);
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
