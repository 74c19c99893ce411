#include "platform/sqlite/stored_text_digest.h"

#include <glib.h>

#include <variant>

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

std::optional<std::string> storedTextDigest(const std::string& databasePath,
                                            const std::string& key) {
  auto connection = openReadOnly(databasePath);
  if (std::holds_alternative<Error>(connection)) return std::nullopt;
  const Database& database = std::get<Database>(connection);
  sqlite3_busy_timeout(database.get(), busyTimeoutMs);

  auto opened = StoredText::open(database.get(), key);
  auto* stored = std::get_if<std::optional<StoredText>>(&opened);
  if (!stored || !*stored) return std::nullopt;
  std::u16string whole;
  whole.reserve((*stored)->size());
  for (auto piece = (*stored)->nextPiece(); !piece.empty(); piece = (*stored)->nextPiece())
    whole += piece;
  if ((*stored)->error()) return std::nullopt;
  const auto text = utf8FromUtf16(whole);
  if (!text) return std::nullopt;
  char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, text->data(),
                                               static_cast<gssize>(text->size()));
  std::string result(digest);
  g_free(digest);
  return result;
}

}  // namespace kelbo::sqlite
