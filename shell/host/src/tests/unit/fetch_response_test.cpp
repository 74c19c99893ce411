/*
 * Checks the way back to the page: the raw header lines and body bytes of an HTTP answer become
 * one JSON text. answerHeaders turns the lines into pairs of lower-case name and value,
 * appendBase64 encodes the body, and fetchResponseJson joins both with the status. Base64 lets a
 * body of arbitrary bytes travel inside a JSON string.
 */
#include "core/fetch_response.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base64.h"

namespace kelbo {
namespace {

TEST(Base64, EncodesWithTheStandardAlphabetAndPadding) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\xbf\x00", 4), "+/+/AA=="},
  };
  for (const auto& c : cases) {
    // The text starts with "x" to show that the encoding is appended and what was there is kept.
    // base64Length counts the encoding alone, so 4 bytes give 8.
    std::string out = "x";
    appendBase64(out, c.bytes);
    EXPECT_EQ(out, "x" + c.text);
    EXPECT_EQ(base64Length(c.bytes.size()), c.text.size());
  }
}

TEST(AnswerHeaders, LowerCaseNamesKeepTheirFirstValueTrimmed) {
  // A line that begins with a space continues the one before it, so "one" and " two" become "one
  // two". White space is trimmed at the ends only, and a line without a colon yields nothing.
  const auto headers = answerHeaders({
      "Content-Type: text/plain",
      "X-Twice: first",
      "x-TWICE: second",
      "X-Padded: \t padded value \t ",
      "X-Inner-Tab: a\tb",
      "X-Empty:",
      "Folded: one",
      " two",
      "no colon here",
  });
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"content-type", "text/plain"}, {"x-twice", "first"}, {"x-padded", "padded value"},
      {"x-inner-tab", "a\tb"},        {"x-empty", ""},      {"folded", "one two"},
  };
  EXPECT_EQ(headers, expected);
}

// A name whose first value is not printable ASCII is missing, even when a later value would be.
TEST(AnswerHeaders, ANonAsciiFirstValueLeavesTheNameOut) {
  // The first line of a name decides for good: X-Latin stays out although "plain" follows, and
  // X-Later keeps "plain" although a non-ASCII value follows.
  const auto headers = answerHeaders({
      "X-Latin: Gr\xfc\xdf"
      "e",
      "X-Latin: plain",
      "X-Utf8: Gr\xc3\xbc\xc3\x9f"
      "e",
      "X-Later: plain",
      "X-Later: Gr\xfc\xdf"
      "e",
      "X-Control: a\x01",
  });
  const std::vector<std::pair<std::string, std::string>> expected = {{"x-later", "plain"}};
  EXPECT_EQ(headers, expected);
}

TEST(FetchResponseJson, WritesStatusHeadersAndBodyInOrderWithoutWhiteSpace) {
  EXPECT_EQ(fetchResponseJson({404, {"Content-Type: text/plain", "X-Quote: say \"hi\""}, "nope"}),
            R"({"status":404,"headers":{"content-type":"text/plain","x-quote":"say \"hi\""},)"
            R"("body":"bm9wZQ=="})");
  // Without headers or body the members are still written, as {} and "", so the page finds the
  // same three in every answer.
  EXPECT_EQ(fetchResponseJson({204, {}, ""}), R"({"status":204,"headers":{},"body":""})");
  // A name that is not UTF-8 cannot break the text.
  const auto odd = nlohmann::json::parse(fetchResponseJson({200, {"X-\xff: 1"}, ""}));
  // parse throws on text that is not JSON, so getting here already shows that the byte FF did no
  // harm. The count shows that the header was not dropped.
  EXPECT_EQ(odd["headers"].size(), 1u);
}

}  // namespace
}  // namespace kelbo
