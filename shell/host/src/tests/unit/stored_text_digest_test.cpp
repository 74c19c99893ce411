#include "platform/sqlite/stored_text_digest.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "local_storage_file.h"
#include "temp_folder.h"

namespace kelbo::sqlite {
namespace {

std::string sha256Of(const std::string& text) {
  char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, text.data(),
                                               static_cast<gssize>(text.size()));
  std::string result(digest);
  g_free(digest);
  return result;
}

// The digest is of the text as the page's TextEncoder gives it, however the stored value is read.
TEST(StoredTextDigest, IsTheDigestOfTheTextsUtf8) {
  // The value is read in pieces of 32768 UTF-16 code units.
  const std::string emoji = "\xF0\x9F\x98\x80";  // a surrogate pair in UTF-16
  const std::string cases[] = {
      "", documentOfSize(100'000),
      std::string(32767, 'a') + emoji + "b",  // the pair split between two pieces
      std::string(32766, 'a') + emoji,        // the pair ends the first piece
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.size());
    const TempFolder root;
    const auto file = root.path() / "store.localstorage";
    // As the running program keeps it: in the -wal beside the -shm.
    writeLocalStorage(file, {{"k", text}}, true);
    EXPECT_EQ(std::get<std::optional<std::string>>(storedTextDigest(file.string(), "k")),
              sha256Of(text));
    EXPECT_EQ(std::get<std::optional<std::string>>(storedTextDigest(file.string(), "other")),
              std::nullopt);
  }
}

}  // namespace
}  // namespace kelbo::sqlite
