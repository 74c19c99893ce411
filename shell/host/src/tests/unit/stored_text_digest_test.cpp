#include "platform/sqlite/stored_text_digest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "local_storage_file.h"
#include "temp_folder.h"

namespace kelbo::sqlite {
namespace {

std::optional<std::string> digestIn(const std::filesystem::path& file, const std::string& key) {
  return std::get<std::optional<std::string>>(storedTextDigest(file.string(), key));
}

// The digest is of the text as the page's TextEncoder gives it, however the stored value is read,
// without the spaces around it: the page writes its document with one space before or after it.
TEST(StoredTextDigest, IsTheDigestOfTheTextsUtf8WithoutTheSpacesAroundIt) {
  // The value is read in pieces of 32768 UTF-16 code units.
  const std::string emoji = "\xF0\x9F\x98\x80";  // a surrogate pair in UTF-16
  const std::string a32767(32767, 'a');
  const struct {
    std::string stored;
    std::string named;  // the text whose digest names it
  } cases[] = {
      {"", ""},
      {"{}", "{}"},
      {"{} ", "{}"},
      {" {}", "{}"},
      {"   ", ""},
      {" a  b ", "a  b"},
      // other white space is part of the text
      {"\t{}\n", "\t{}\n"},
      {"\xC2\xA0{}", "\xC2\xA0{}"},
      {documentOfSize(100'000), documentOfSize(100'000)},
      {documentOfSize(100'000) + " ", documentOfSize(100'000)},
      // spaces on either side of a piece's end
      {a32767 + "  b", a32767 + "  b"},
      {a32767 + "   ", a32767},
      {std::string(32770, ' ') + "b", "b"},
      // a surrogate pair split between two pieces, or ending the first
      {a32767 + emoji + "b", a32767 + emoji + "b"},
      {std::string(32766, 'a') + emoji + " ", std::string(32766, 'a') + emoji},
      {" " + std::string(32766, 'a') + emoji, std::string(32766, 'a') + emoji},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.size() < 20 ? c.stored : std::to_string(c.stored.size()));
    const TempFolder root;
    const auto file = root.path() / "store.localstorage";
    // As the running program keeps it: in the -wal beside the -shm.
    writeLocalStorage(file, {{"k", c.stored}}, true);
    EXPECT_EQ(digestIn(file, "k"), sha256Of(c.named));
    EXPECT_EQ(digestIn(file, "other"), std::nullopt);
  }
}

}  // namespace
}  // namespace kelbo::sqlite
