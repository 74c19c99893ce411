// The text the page stored under a key, read in place from the web view's local storage database
// piece by piece: a fresh buffer for a document of millions of characters would cost the start more
// than reading it.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace kelbo::sqlite {

class StoredText {
 public:
  // The text under `key` in `database`; nothing when no item has that key; an error when SQLite
  // cannot read it or it is no whole number of UTF-16 code units.
  static Result<std::optional<StoredText>> open(sqlite3* database, std::string_view key);

  // How many code units the text has.
  std::size_t size() const { return static_cast<std::size_t>(bytes_) / 2; }
  // The next piece of the text, UTF-16 code units in the machine's byte order as local storage
  // keeps them; empty at its end, and from a piece on that cannot be read (see error()).
  std::u16string_view nextPiece();
  // Why a piece could not be read, or nothing.
  const std::optional<Error>& error() const { return error_; }

 private:
  struct CloseBlob {
    void operator()(sqlite3_blob* blob) const { sqlite3_blob_close(blob); }
  };
  StoredText(sqlite3* database, sqlite3_blob* blob);

  sqlite3* database_;
  std::unique_ptr<sqlite3_blob, CloseBlob> blob_;
  int bytes_;
  int read_ = 0;
  std::vector<char16_t> piece_;
  std::optional<Error> error_;
};

}  // namespace kelbo::sqlite
