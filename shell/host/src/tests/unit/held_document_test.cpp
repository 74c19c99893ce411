/*
 * Checks how the page's answer about its latest write is read. readHeldAnswer gives one of three
 * results: a HeldDocument, NothingHeld for null alone, or UnclearAnswer for whatever does not have
 * the exact form. Keeping the last two apart matters, because an answer that cannot be read must
 * not pass for "nothing changed".
 */
#include "core/held_document.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbo {
namespace {

// Parentheses are needed: with braces the string would hold two characters, the one with code 64
// and an e.
const std::string digest(64, 'e');

TEST(HeldDocument, TheLatestWriteIsReadWithWhyLocalStorageRefusedIt) {
  const struct {
    std::string answer;
    std::optional<LocalStorageRefusal> refused;
  } cases[] = {
      {R"({"sha256":")" + digest + R"(","length":12,"refused":null})", std::nullopt},
      {R"({"sha256":")" + digest + R"(","length":12,"refused":"room"})", LocalStorageRefusal::room},
      {R"({"sha256":")" + digest + R"(","length":12,"refused":"unreadable"})",
       LocalStorageRefusal::unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const HeldAnswer answer = readHeldAnswer(c.answer);
    ASSERT_TRUE(std::holds_alternative<HeldDocument>(answer));
    const auto& held = std::get<HeldDocument>(answer);
    EXPECT_EQ(held.sha256, digest);
    EXPECT_EQ(held.length, 12u);
    EXPECT_EQ(held.refused, c.refused);
  }
}

TEST(HeldDocument, NullSaysNothingChangedAndEveryOtherAnswerProvesNothing) {
  EXPECT_TRUE(std::holds_alternative<NothingHeld>(readHeldAnswer("null")));
  // Most rows with members differ from a valid answer in one point: a digest in capitals or of 63
  // digits, a length that is negative or a text, a missing or unknown reason. A missing "refused"
  // is not read as null.
  const std::string unclear[] = {
      "",
      "{}",
      "nicht JSON",
      "[]",
      "true",
      R"({"sha256":")" + std::string(64, 'E') + R"(","length":12,"refused":null})",
      R"({"sha256":")" + std::string(63, 'e') + R"(","length":12,"refused":null})",
      R"({"sha256":")" + digest + R"(","length":-1,"refused":null})",
      R"({"sha256":")" + digest + R"(","length":"12","refused":null})",
      R"({"sha256":")" + digest + R"(","length":12})",
      R"({"sha256":")" + digest + R"(","length":12,"refused":"voll"})",
      R"({"length":12,"refused":null})",
  };
  for (const auto& answer : unclear)
    EXPECT_TRUE(std::holds_alternative<UnclearAnswer>(readHeldAnswer(answer))) << answer;
}

}  // namespace
}  // namespace kelbo
