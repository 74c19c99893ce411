#include "platform/sqlite/stored_text_digest.h"

#include <glib.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/sqlite/local_storage_check.h"
#include "platform/sqlite/stored_text.h"

namespace kelbo::sqlite {

namespace {

// The network process writes the database at the same time; a read waits this long for its lock.
constexpr int busyTimeoutMs = 100;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// SHA-256 of the UTF-8 form of a text given in pieces, without the spaces (U+0020) around it, each
// piece converted as it is read, so that no copy of the whole document is made on every read; a
// surrogate pair split between two pieces is joined first, and spaces that end a piece are held
// back until a non-space follows.
class Utf8Digest {
 public:
  Utf8Digest() : checksum_(g_checksum_new(G_CHECKSUM_SHA256), g_checksum_free) {}

  // False when the text is no UTF-16 (a lone surrogate).
  bool add(std::u16string_view piece) {
    if (!started_) {
      const auto first = piece.find_first_not_of(u' ');
      if (first == std::u16string_view::npos) return true;
      piece.remove_prefix(first);
      started_ = true;
    }
    const auto last = piece.find_last_not_of(u' ');
    if (last == std::u16string_view::npos) {
      heldSpaces_ += piece.size();
      return true;
    }
    if (heldSpaces_ > 0 && !addUnits(std::u16string(std::exchange(heldSpaces_, 0), u' ')))
      return false;
    heldSpaces_ = piece.size() - last - 1;
    return addUnits(piece.substr(0, last + 1));
  }

  // The digest in lowercase hex; nothing when the text ended inside a surrogate pair.
  std::optional<std::string> finish() const {
    if (!pendingHigh_.empty()) return std::nullopt;
    return std::string(g_checksum_get_string(checksum_.get()));
  }

 private:
  bool addUnits(std::u16string_view units) {
    std::u16string joined;
    if (!pendingHigh_.empty()) {
      joined = pendingHigh_ + std::u16string(units);
      pendingHigh_.clear();
      units = joined;
    }
    if (!units.empty() && isHighSurrogate(units.back())) {
      pendingHigh_ = units.back();
      units.remove_suffix(1);
    }
    if (units.empty()) return true;
    glong written = 0;
    char* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(units.data()),
                                 static_cast<glong>(units.size()), nullptr, &written, nullptr);
    if (!utf8) return false;
    g_checksum_update(checksum_.get(), reinterpret_cast<const guchar*>(utf8), written);
    g_free(utf8);
    return true;
  }

  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum_;
  std::u16string pendingHigh_;
  bool started_ = false;
  std::size_t heldSpaces_ = 0;
};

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
  Utf8Digest digest;
  bool utf16 = true;
  for (auto piece = stored->nextPiece(); utf16 && !piece.empty(); piece = stored->nextPiece())
    utf16 = digest.add(piece);
  if (stored->error()) return *stored->error();
  auto sha256 = utf16 ? digest.finish() : std::nullopt;
  if (!sha256) return Error{"the stored value is no UTF-16 text"};
  return std::optional(std::move(*sha256));
}

}  // namespace kelbo::sqlite
