/*
 * Checks percentDecode against a table: a percent sign with two hex digits of either case becomes
 * one byte, and anything malformed stays as written.
 */
#include "core/percent_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbo {
namespace {

TEST(PercentDecoding, DecodesEscapesAndKeepsEverythingElse) {
  // In "%%41" the first percent sign stays and the second still starts an escape, giving "%A".
  const struct {
    std::string text;
    std::string decoded;
  } cases[] = {
      {"/plain/path.html", "/plain/path.html"},
      {"/a%20b", "/a b"},
      {"%2Fkelbo%2fx", "/kelbo/x"},
      {"%C3%A4rger", "\xC3\xA4rger"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
      {"a+b", "a+b"},
      {"%00", std::string(1, '\0')},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(percentDecode(c.text), c.decoded) << c.text;
}

}  // namespace
}  // namespace kelbo
