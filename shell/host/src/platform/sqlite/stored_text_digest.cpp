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
  auto opened = openReadOnly(databasePath);
  if (std::holds_alternative<Error>(opened)) return std::nullopt;
  const Database& database = std::get<Database>(opened);
  sqlite3_busy_timeout(database.get(), busyTimeoutMs);

  const auto stored = storedText(database.get(), key);
  const auto* value = std::get_if<std::optional<std::u16string>>(&stored);
  if (!value || !*value) return std::nullopt;
  const auto text = utf8FromUtf16(**value);
  if (!text) return std::nullopt;
  char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, text->data(),
                                               static_cast<gssize>(text->size()));
  std::string result(digest);
  g_free(digest);
  return result;
}

}  // namespace kelbo::sqlite
