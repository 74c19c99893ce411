/*
 * Checks the table compiled into the program against the served tree on disk and against fixed
 * expectations. The first tests compare contents, number and order of all entries; the later ones
 * pin down how paths match and what single files hold. Each test fetches the table itself, so they
 * share no state but the tree's path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "file_bytes.h"
#include "kelbo/served_files.h"
#include "png_header.h"

namespace kelbo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The directory is handed in by the build as a macro; it has to be the tree the table was
// generated from.
const fs::path servedTree = KELBO_DIST_DIR;

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Walks from disk to table, so a file that was left out or is out of date shows up under its own
// path.
TEST(EmbeddedServedFiles, EveryFileOfTheServedTreeRoundTrips) {
  const ServedFileTable table = embeddedServedFiles();
  std::size_t fileCount = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(servedTree)) {
    if (!entry.is_regular_file()) continue;
    ++fileCount;
    // Builds the key as the table spells it: the path below the tree after a leading "/", with
    // forward slashes on each platform.
    const std::string path =
        (fs::path("/") / entry.path().lexically_relative(servedTree)).generic_string();
    SCOPED_TRACE(path);
    // A missing entry compares as unequal to the file's bytes, so the loop goes on and reports the
    // other files too.
    EXPECT_EQ(table.lookup(path), readFileBytes(entry.path()));
  }
  // The loop cannot notice entries without a file on disk; the equal count does.
  EXPECT_EQ(table.entries().size(), fileCount);
}

// The lookup's binary search relies on this order, plain byte order of the paths.
TEST(EmbeddedServedFiles, EntriesAreSortedByPathEachOnce) {
  // The table object is gone after this line, but the span refers to the entries themselves, which
  // outlive it.
  const auto entries = embeddedServedFiles().entries();
  // Looks for a neighbour pair whose left path is greater than or equal to the right one, so "/b",
  // "/a" and a repeated "/a" both count as a find. Reaching the end means strictly ascending.
  EXPECT_EQ(std::ranges::adjacent_find(entries, std::ranges::greater_equal{}, &ServedFile::path),
            entries.end());
}

// The correct spelling has to be found first, or the refusals below would prove nothing. They
// cover a directory without its file name, a missing leading slash, a bare file name and changed
// letter case.
TEST(EmbeddedServedFiles, LookupIsExact) {
  const ServedFileTable table = embeddedServedFiles();
  ASSERT_TRUE(table.lookup("/kelbo-time-tracker/index.html"));
  for (const std::string_view path :
       {"/kelbo-time-tracker/", "kelbo-time-tracker/index.html", "index.html",
        "/Kelbo-Time-Tracker/index.html", "/kelbo-time-tracker/INDEX.HTML"}) {
    EXPECT_EQ(table.lookup(path), std::nullopt) << path;
  }
}

TEST(EmbeddedServedFiles, ForwardingPageByteForByte) {
  EXPECT_EQ(embeddedServedFiles().lookup("/index.html"),
            bytesOf("<!doctype html><meta charset=\"utf-8\"><title>Kelbo Time Tracker</title>"
                    "<style>html,body{margin:0;background:#181818}</style>"
                    "<script>location.replace(\"kelbo-time-tracker/index.html\")</script>\n"));
}

// The text contains a dash outside ASCII, so this also holds the file to UTF-8.
TEST(EmbeddedServedFiles, WebManifestByteForByte) {
  // One space per level, no line feed after the closing brace.
  EXPECT_EQ(embeddedServedFiles().lookup("/kelbo-time-tracker/manifest.webmanifest"), bytesOf(R"({
 "name": "Kelbo Time Tracker",
 "short_name": "Time Tracker",
 "id": "/kelbo-time-tracker/",
 "start_url": "./",
 "scope": "./",
 "display": "standalone",
 "background_color": "#181818",
 "theme_color": "#181818",
 "lang": "de",
 "description": "Kelbo Time Tracker – Quorvane",
 "icons": [
  {
   "src": "../assets/appicons/kelbo-time-tracker-512.png",
   "sizes": "512x512",
   "type": "image/png",
   "purpose": "any"
  },
  {
   "src": "../assets/appicons/kelbo-time-tracker-180.png",
   "sizes": "180x180",
   "type": "image/png"
  }
 ]
})"));
}

// Only the PNG header is read, so this shows size and alpha channel, not that the pixels decode. A
// missing image ends the test before it is dereferenced.
TEST(EmbeddedServedFiles, ApplicationImagesHaveTheirSizesAndAlpha) {
  const struct {
    std::string_view path;
    std::uint32_t width;
    std::uint32_t height;
  } images[] = {
      {"/assets/appicons/kelbo-time-tracker-180.png", 180, 180},
      {"/assets/appicons/kelbo-time-tracker-512.png", 512, 512},
      {"/assets/logo-word-white.png", 400, 81},
      {"/assets/logo-mark-white.png", 291, 64},
      {"/assets/logo-word-dark.png", 400, 81},
      {"/assets/logo-mark-dark.png", 291, 64},
  };
  const ServedFileTable table = embeddedServedFiles();
  for (const auto& [path, width, height] : images) {
    SCOPED_TRACE(path);
    const std::optional<Bytes> image = table.lookup(path);
    ASSERT_TRUE(image);
    const std::optional<test_support::PngHeader> header = test_support::readPngHeader(*image);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, width);
    EXPECT_EQ(header->height, height);
    EXPECT_TRUE(header->hasAlphaChannel());
  }
}

TEST(EmbeddedServedFiles, FontsAreWoff) {
  const ServedFileTable table = embeddedServedFiles();
  for (const std::string_view path : {"/assets/benzin-400.woff", "/assets/benzin-800.woff"}) {
    const std::optional<Bytes> font = table.lookup(path);
    ASSERT_TRUE(font) << path;
    // The length is tested first, since the comparison reads four bytes; "wOFF" is the signature
    // at the start of a WOFF 1 file.
    EXPECT_TRUE(font->size() > 4 && std::equal(font->begin(), font->begin() + 4, "wOFF")) << path;
  }
}

}  // namespace
}  // namespace kelbo
