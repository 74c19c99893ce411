/*
 * Checks how resolveServedFile finds the file for a request by asking a lookup for one candidate
 * path after another. The lookup here answers from a map and can record what it is asked, so the
 * tests see both the file found and the order of the tries. When nothing nearer fits, the answer
 * is /index.html, and without that page there is none.
 */
#include "core/served_file_resolution.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kelbo {
namespace {

ServedFileLookup lookupIn(const std::map<std::string, std::string>& files,
                          std::vector<std::string>* asked = nullptr) {
  // The map is captured by value, so a temporary passed in lives on inside the lookup. The list
  // behind `asked` is only pointed to and must outlive it.
  return [files, asked](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
    // Recorded before the search, so paths that are not found show up too.
    if (asked) asked->emplace_back(path);
    const auto file = files.find(std::string(path));
    if (file == files.end()) return std::nullopt;
    return std::vector<std::uint8_t>(file->second.begin(), file->second.end());
  };
}

// Each file has different content, so the bytes alone tell which one was served.
const std::map<std::string, std::string> servedTree{
    {"/index.html", "forward"},
    {"/kelbo-time-tracker/index.html", "tracker"},
    {"/kelbo-time-tracker/manifest.webmanifest", "webmanifest"},
    {"/about.html", "about"},
    {"/assets/logo word.png", "logo"},
    {"/Ä.txt", "umlaut"},
};

TEST(ServedFileResolution, AnswersEveryPathWithTheFirstFileItFinds) {
  // "/a/assets/logo%20word.png" is decoded first, finds nothing below /a, and matches once that
  // folder is dropped. Case counts: "/KELBO-TIME-TRACKER/index.html" misses the tracker and falls
  // to the root page.
  const struct {
    std::string request;
    std::string servedPath;
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/kelbo-time-tracker/index.html", "/kelbo-time-tracker/index.html"},
      {"/kelbo-time-tracker", "/kelbo-time-tracker/index.html"},
      {"/kelbo-time-tracker/", "/kelbo-time-tracker/index.html"},
      {"/kelbo-time-tracker/manifest.webmanifest", "/kelbo-time-tracker/manifest.webmanifest"},
      {"/about", "/about.html"},
      {"/about/", "/about.html"},
      {"/assets/logo%20word.png", "/assets/logo word.png"},
      {"/%C3%84.txt", "/Ä.txt"},
      {"/KELBO-TIME-TRACKER/index.html", "/index.html"},
      {"/nowhere/at/all", "/index.html"},
      {"/../index.html", "/index.html"},
      // Where the forwarding page, answered below a folder, sends the window, and what the page
      // there asks for.
      {"/a/kelbo-time-tracker/index.html", "/kelbo-time-tracker/index.html"},
      {"/a/b/kelbo-time-tracker/index.html", "/kelbo-time-tracker/index.html"},
      {"/a/kelbo-time-tracker/manifest.webmanifest", "/kelbo-time-tracker/manifest.webmanifest"},
      {"/a/assets/logo%20word.png", "/assets/logo word.png"},
      {"/a/about", "/about.html"},
  };
  for (const auto& c : cases) {
    const auto file = resolveServedFile(c.request, lookupIn(servedTree));
    ASSERT_TRUE(file) << c.request;
    EXPECT_EQ(file->path, c.servedPath) << c.request;
    EXPECT_EQ(std::string(file->bytes.begin(), file->bytes.end()), servedTree.at(c.servedPath))
        << c.request;
  }
}

TEST(ServedFileResolution, TriesTheFallbacksInOrder) {
  std::vector<std::string> asked;
  resolveServedFile("/a%20b/", lookupIn({{"/index.html", ""}}, &asked));
  EXPECT_EQ(asked,
            (std::vector<std::string>{"/a b", "/a b.html", "/a b/index.html", "/index.html"}));
}

// Each of the three levels is tried as it stands, with .html and with /index.html. That makes nine
// tries, and the root page is the tenth.
TEST(ServedFileResolution, DropsTheFoldersOneByOneBeforeTheRootPage) {
  std::vector<std::string> asked;
  resolveServedFile("/a/b/c", lookupIn({{"/index.html", ""}}, &asked));
  EXPECT_EQ(asked, (std::vector<std::string>{"/a/b/c", "/a/b/c.html", "/a/b/c/index.html", "/b/c",
                                             "/b/c.html", "/b/c/index.html", "/c", "/c.html",
                                             "/c/index.html", "/index.html"}));
}

TEST(ServedFileResolution, RemovesOnlyOneTrailingSlash) {
  std::vector<std::string> asked;
  resolveServedFile("/dir//", lookupIn({{"/index.html", ""}}, &asked));
  // Only the first try matters here: one slash of the two is gone and the other stays.
  EXPECT_EQ(asked.front(), "/dir/");
}

TEST(ServedFileResolution, AnswersNothingWhenNotEvenTheRootPageCanBeRead) {
  EXPECT_FALSE(resolveServedFile("/kelbo-time-tracker/", lookupIn({})));
}

}  // namespace
}  // namespace kelbo
