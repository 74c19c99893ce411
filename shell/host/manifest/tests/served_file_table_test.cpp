/*
 * Checks ServedFileTable::lookup against tables built in memory from brotli-compressed files. Each
 * filled table comes from an OwnedTable, which sorts its files by path and has to outlive the
 * tables taken from it. A lookup must give back the decompressed bytes for an exact path and
 * nothing otherwise, whether the path is unknown, the table is empty or the stored stream is
 * damaged.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kelbo/served_files.h"

namespace kelbo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Bytes brotli(const Bytes& plain) {
  Bytes compressed(BrotliEncoderMaxCompressedSize(plain.size()));
  // Goes in as the room in the buffer and comes back as the number of bytes written, which the
  // resize below keeps.
  std::size_t size = compressed.size();
  // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW,
                                    BROTLI_MODE_GENERIC, plain.size(), plain.data(), &size,
                                    compressed.data()));
  compressed.resize(size);
  return compressed;
}

// Long and varied enough to take several kilobytes compressed.
std::string sampleDocument() {
  std::string text = "<!doctype html><title>Kelbo Time Tracker</title>\n";
  // 7919 and 10007 share no factor, so the 3000 numbers all differ: 0, 7919, 5831 and so on.
  for (int i = 0; i < 3000; ++i)
    text += "<p>Eintrag " + std::to_string(i * 7919 % 10007) + " – Kunde</p>\n";
  return text;
}

// A table over files held by the fixture itself, laid out as the generated one is: sorted by path.
class OwnedTable {
 public:
  explicit OwnedTable(std::vector<std::pair<std::string, Bytes>> files) : files_(std::move(files)) {
    // Sorting has to come before the entries are made, since they follow the same order and refer
    // to files_ in its final state.
    std::ranges::sort(files_);
    for (const auto& [path, data] : files_) entries_.push_back({path, data});
  }
  // The entries of a copy would still refer to the files_ of the object it was copied from.
  OwnedTable(const OwnedTable&) = delete;
  OwnedTable& operator=(const OwnedTable&) = delete;

  ServedFileTable table() const { return ServedFileTable(entries_); }

 private:
  std::vector<std::pair<std::string, Bytes>> files_;
  std::vector<ServedFile> entries_;
};

const std::string forwardingPage = "<!doctype html><script>location.replace(\"x\")</script>\n";
const std::string document = sampleDocument();

TEST(ServedFileTableLookup, FindsExactPathsOnly) {
  const OwnedTable files({
      {"/index.html", brotli(bytesOf(forwardingPage))},
      {"/kelbo-time-tracker/index.html", brotli(bytesOf(document))},
      {"/assets/empty.txt", brotli({})},
  });
  const ServedFileTable table = files.table();

  // An empty `plain` means found but empty, as for /assets/empty.txt; nullopt means not found. The
  // rows cover changed case, missing or extra slashes, and paths that sort before the first entry
  // or after the last. The row with a zero byte states its length of 12, because a plain
  // conversion of the literal would stop after 11 characters and match /index.html.
  const struct {
    std::string_view path;
    std::optional<std::string> plain;
  } cases[] = {
      {"/index.html", forwardingPage},
      {"/kelbo-time-tracker/index.html", document},
      {"/assets/empty.txt", ""},
      {"/INDEX.html", std::nullopt},
      {"/Kelbo-Time-Tracker/index.html", std::nullopt},
      {"index.html", std::nullopt},
      {"kelbo-time-tracker/index.html", std::nullopt},
      {"/kelbo-time-tracker/", std::nullopt},
      {"/kelbo-time-tracker", std::nullopt},
      {"/", std::nullopt},
      {"", std::nullopt},
      {"//index.html", std::nullopt},
      {"/index.htm", std::nullopt},
      {"/index.html/", std::nullopt},
      {"/index.html ", std::nullopt},
      {std::string_view("/index.html\0", 12), std::nullopt},
      {"/assets/", std::nullopt},
      {"/zzz", std::nullopt},
  };
  for (const auto& [path, plain] : cases) {
    SCOPED_TRACE(testing::Message() << "path \"" << path << "\"");
    const std::optional<Bytes> found = table.lookup(path);
    // Ends the test on a mismatch, so *found is read only when it holds a value.
    ASSERT_EQ(found.has_value(), plain.has_value());
    if (plain) {
      EXPECT_EQ(*found, bytesOf(*plain));
    }
  }
}

TEST(ServedFileTableLookup, EmptyTableFindsNothing) {
  EXPECT_EQ(ServedFileTable().lookup("/index.html"), std::nullopt);
}

// A stored entry whose data is not exactly one complete stream answers nothing, never a part.
TEST(ServedFileTableLookup, DamagedEntriesAreMissing) {
  const Bytes stream = brotli(bytesOf(document));
  // The cuts and the overwritten range below need a stream longer than 140 bytes.
  ASSERT_GT(stream.size(), 1000U);

  // Cut short: within the header, all along the stream, and just before its end.
  std::vector<std::size_t> cuts;
  for (std::size_t length = 0; length < 32; ++length) cuts.push_back(length);
  // Lengths 32, 93, 154 and so on; one that also falls in the last 32 is merely tried twice.
  for (std::size_t length = 32; length < stream.size(); length += 61) cuts.push_back(length);
  for (std::size_t length = stream.size() - 32; length < stream.size(); ++length)
    cuts.push_back(length);

  std::vector<std::pair<std::string, Bytes>> damaged;
  for (const std::size_t length : cuts) {
    damaged.emplace_back("truncated to " + std::to_string(length),
                         Bytes(stream.begin(), stream.begin() + length));
  }
  // A whole valid stream comes first here, so only the leftover byte gives the damage away.
  Bytes trailing = stream;
  trailing.push_back(0);
  damaged.emplace_back("one byte after the stream", trailing);
  Bytes twice = stream;
  twice.insert(twice.end(), stream.begin(), stream.end());
  damaged.emplace_back("two streams", twice);
  Bytes overwritten = stream;
  // Replaces the 40 bytes at offsets 100 to 139 and leaves the length as it was.
  std::fill(overwritten.begin() + 100, overwritten.begin() + 140, 0xff);
  damaged.emplace_back("bytes overwritten", overwritten);
  damaged.emplace_back("plain text", bytesOf(document));

  for (const auto& [what, data] : damaged) {
    SCOPED_TRACE(what);
    const OwnedTable files({{"/kelbo-time-tracker/index.html", data},
                            {"/index.html", brotli(bytesOf(forwardingPage))}});
    EXPECT_EQ(files.table().lookup("/kelbo-time-tracker/index.html"), std::nullopt);
    // The intact neighbour must still be found: damage stays within its own entry.
    EXPECT_EQ(files.table().lookup("/index.html"), bytesOf(forwardingPage));
  }
}

}  // namespace
}  // namespace kelbo
