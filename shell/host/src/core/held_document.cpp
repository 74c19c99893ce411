/*
 * Sorts the page's answer into three cases; a missing or ill-typed member gives UnclearAnswer, so
 * that it is not mistaken for a page that holds nothing.
 */
#include "core/held_document.h"

#include <nlohmann/json.hpp>

#include "core/stored_item_check.h"

namespace kelbo {

HeldAnswer readHeldAnswer(std::string_view answer) {
  // With exceptions turned off, broken JSON gives a discarded value, which is neither null nor an
  // object.
  const auto json = nlohmann::json::parse(answer, nullptr, false);
  if (json.is_null()) return NothingHeld{};
  if (!json.is_object()) return UnclearAnswer{};
  const auto sha256 = json.find("sha256");
  const auto length = json.find("length");
  const auto refused = json.find("refused");
  // refused must be present even when it is null. A length of -1 or 2.5 is not an unsigned number
  // and fails.
  if (sha256 == json.end() || !sha256->is_string() ||
      !isLowercaseSha256(sha256->get<std::string>()) || length == json.end() ||
      !length->is_number_unsigned() || refused == json.end())
    return UnclearAnswer{};
  HeldDocument held{.sha256 = sha256->get<std::string>(),
                    .length = length->get<std::uintmax_t>(),
                    .refused = std::nullopt};
  if (*refused == "room")
    held.refused = LocalStorageRefusal::room;
  else if (*refused == "unreadable")
    held.refused = LocalStorageRefusal::unreadable;
  else if (!refused->is_null())
    return UnclearAnswer{};
  return held;
}

}  // namespace kelbo
