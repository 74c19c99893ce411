/*
 * Checks how a content type is chosen from a path and the first bytes of the content. One table
 * shows that recognised content decides whatever the path says, the other that the extension
 * decides when the content says nothing.
 */
#include "core/content_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelbo {
namespace {

using namespace std::string_literals;

std::string typeOf(const std::string& path, const std::string& content) {
  const std::vector<std::uint8_t> bytes(content.begin(), content.end());
  return std::string(contentTypeOf(path, bytes));
}

TEST(ContentType, ComesFromTheContentWhereItIsUnmistakable) {
  // The contents with zero bytes carry the suffix `s`, since a plain literal would end at the
  // first zero when it becomes a string. The row for /page.txt shows that a byte order mark, white
  // space and upper case before or in the doctype do not hide it.
  const struct {
    std::string path;
    std::string content;
    std::string type;
  } cases[] = {
      {"/assets/picture", "\x89PNG\r\n\x1a\n....", "image/png"},
      {"/assets/photo.bin", "\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"/a.dat", "GIF89a..", "image/gif"},
      {"/a.dat", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
      {"/assets/benzin-400", "wOFF\0\1\0\0"s, "font/woff"},
      {"/f", "wOF2\0\1\0\0"s, "font/woff2"},
      {"/icon", "\0\0\1\0\1\0"s, "image/x-icon"},
      {"/doc", "%PDF-1.7", "application/pdf"},
      {"/", "<!doctype html><meta charset=\"utf-8\">", "text/html"},
      {"/page.txt", "\xEF\xBB\xBF\n  <!DOCTYPE HTML>", "text/html"},
      {"/x", "<html lang=de>", "text/html"},
      // Content outweighs a misleading extension.
      {"/fake.js", "\x89PNG\r\n\x1a\n", "image/png"},
  };
  for (const auto& c : cases) EXPECT_EQ(typeOf(c.path, c.content), c.type) << c.path;
}

TEST(ContentType, FallsBackToTheExtension) {
  // Only the last extension of the last path segment counts, in any case: /style.CSS is text/css,
  // while /dir.js/file has no extension and gets the general type.
  const struct {
    std::string path;
    std::string type;
  } cases[] = {
      {"/kelbo-time-tracker/manifest.webmanifest", "application/manifest+json"},
      {"/app.js", "text/javascript"},
      {"/style.CSS", "text/css"},
      {"/data.json", "application/json"},
      {"/logo.svg", "image/svg+xml"},
      {"/fonts/x.woff2", "font/woff2"},
      {"/readme.txt", "text/plain"},
      {"/archive.tar.gz", "application/octet-stream"},
      {"/no-extension", "application/octet-stream"},
      {"/dir.js/file", "application/octet-stream"},
  };
  // "plain text" matches no known content, so the path alone decides.
  for (const auto& c : cases) EXPECT_EQ(typeOf(c.path, "plain text"), c.type) << c.path;
}

}  // namespace
}  // namespace kelbo
