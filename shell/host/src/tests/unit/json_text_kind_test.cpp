#include "core/json_text_kind.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace kelbo {
namespace {

// Texts of ASCII only, so that nlohmann's parser can judge the same bytes.
std::u16string wide(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// The kind of `text`, given to the scanner in pieces of `pieceSize` code units.
JsonTextKind kindInPieces(std::u16string_view text, std::size_t pieceSize) {
  return jsonTextKind([&] {
    const std::u16string_view piece = text.substr(0, pieceSize);
    text.remove_prefix(piece.size());
    return piece;
  });
}

// The kind of `text` given whole and one code unit at a time, which must agree.
JsonTextKind kindOf(std::u16string_view text) {
  const JsonTextKind whole = kindInPieces(text, text.size());
  EXPECT_EQ(kindInPieces(text, 1), whole);
  return whole;
}

JsonTextKind kindByNlohmann(const std::string& text) {
  if (!nlohmann::json::accept(text)) return JsonTextKind::notJson;
  return nlohmann::json::parse(text).is_object() ? JsonTextKind::object : JsonTextKind::otherValue;
}

TEST(JsonTextKind, TellsAnObjectFromOtherValuesAndFromNoJson) {
  const struct {
    std::string text;
    JsonTextKind kind;
  } cases[] = {
      {"{}", JsonTextKind::object},
      {R"( {"a": [1, -0.5e+3, 2E-2, true, false, null, "x\n\u00e4\"\\\/"], "b": {"c": {}}} )"
       "\r\n\t",
       JsonTextKind::object},
      {"[]", JsonTextKind::otherValue},
      {"[{}]", JsonTextKind::otherValue},
      {R"("{}")", JsonTextKind::otherValue},
      {"-0", JsonTextKind::otherValue},
      {"null", JsonTextKind::otherValue},
      {"", JsonTextKind::notJson},
      {" \n", JsonTextKind::notJson},
      {"{", JsonTextKind::notJson},
      {"{} {}", JsonTextKind::notJson},
      {R"({"a"})", JsonTextKind::notJson},
      {R"({"a":})", JsonTextKind::notJson},
      {R"({"a":1,})", JsonTextKind::notJson},
      {"{a:1}", JsonTextKind::notJson},
      {"{'a':1}", JsonTextKind::notJson},
      {"[1,]", JsonTextKind::notJson},
      {"[1 2]", JsonTextKind::notJson},
      {"[}", JsonTextKind::notJson},
      {"01", JsonTextKind::notJson},
      {"1.", JsonTextKind::notJson},
      {".5", JsonTextKind::notJson},
      {"+1", JsonTextKind::notJson},
      {"-", JsonTextKind::notJson},
      {"1e", JsonTextKind::notJson},
      {"tru", JsonTextKind::notJson},
      {"NaN", JsonTextKind::notJson},
      {R"("open)", JsonTextKind::notJson},
      {R"("\x")", JsonTextKind::notJson},
      {R"("\u12")", JsonTextKind::notJson},
      {"\"a\tb\"", JsonTextKind::notJson},
  };
  for (const auto& [text, kind] : cases) {
    EXPECT_EQ(kindOf(wide(text)), kind) << text;
    EXPECT_EQ(kindByNlohmann(text), kind) << text;  // the table itself is right
  }
}

// Damage anywhere in a document: each of some thousands of texts that differ from it by one
// character is judged as nlohmann's validating parser judges it. (Its numbers stay small: nlohmann
// refuses one beyond a double's range, which JSON.parse reads as Infinity.)
TEST(JsonTextKind, JudgesDamagedTextsAsAValidatingParserDoes) {
  const std::string document =
      R"({"v":1,"projects":[{"id":"p1","name":"\u00dcbersetzung \"A\"","rate":72.5,)"
      R"("archived":false}],"entries":[{"pid":"p1","start":1.7e2,"end":-1E+3,"note":null}],)"
      R"("running":{},"settings":{"vat":19,"welcomed":true,"list":[[],[0,[true]]]}})";
  const std::string alphabet = "{}[],:\"\\ 0123456789.eE+-tfnlu\tx";
  std::minstd_rand random(25);
  for (int round = 0; round < 5000; ++round) {
    std::string text = document;
    const std::size_t at = random() % text.size();
    const char c = alphabet[random() % alphabet.size()];
    switch (random() % 3) {
      case 0:
        text[at] = c;
        break;
      case 1:
        text.insert(at, 1, c);
        break;
      default:
        text.erase(at, 1);
    }
    EXPECT_EQ(kindInPieces(wide(text), 7), kindByNlohmann(text)) << text;
  }
}

TEST(JsonTextKind, ReadsSurrogatesAsThePageWritesThem) {
  const std::u16string pair = u"\U0001F600";
  EXPECT_EQ(kindOf(u"{\"a\":\"" + pair + u"\"}"), JsonTextKind::object);
  // JSON.stringify escapes a lone surrogate of a string; JSON.parse reads it back.
  EXPECT_EQ(kindOf(uR"({"\ud800":"\udc00\uD83D"})"), JsonTextKind::object);
  for (const char16_t lone : {char16_t{0xD800}, char16_t{0xDC00}}) {
    EXPECT_EQ(kindOf(u"{\"a\":\"" + std::u16string(1, lone) + u"\"}"), JsonTextKind::notJson);
    EXPECT_EQ(kindOf(u"{\"a\":\"" + std::u16string(1, lone) + u"x\"}"), JsonTextKind::notJson);
  }
  EXPECT_EQ(kindOf(u"{\"a\":\"" + pair.substr(1) + pair.substr(0, 1) + u"\"}"),
            JsonTextKind::notJson);
}

TEST(JsonTextKind, TakesAnyDepthOfNesting) {
  const std::size_t depth = 1'000'000;
  EXPECT_EQ(kindOf(std::u16string(depth, u'[') + std::u16string(depth, u']')),
            JsonTextKind::otherValue);
  EXPECT_EQ(kindOf(std::u16string(depth, u'[')), JsonTextKind::notJson);
}

}  // namespace
}  // namespace kelbo
