// What the page answers, as its window closes, about the document it holds: the shell looks for
// that on the disk, not for whatever local storage happens to hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kelbo {

// Why local storage did not take the page's latest text.
enum class LocalStorageRefusal {
  room,        // its room for the page's origin is used up
  unreadable,  // an unreadable stored text that could not be copied aside is kept in its place
};

// The page's latest write.
struct HeldDocument {
  // The name of the text the page handed to local storage: SHA-256 in lowercase hex of its UTF-8
  // form without the spaces around it (see isLowercaseSha256).
  std::string sha256;
  // The length of that exact text, spaces included, in characters (UTF-16 code units).
  std::uintmax_t length = 0;
  std::optional<LocalStorageRefusal> refused;
};

// The page has not read the stored document yet, so it holds nothing of its own to lose; also the
// answer of a page that is not the tracker.
struct NothingHeld {};
// An answer that says neither: it proves nothing.
struct UnclearAnswer {};

using HeldAnswer = std::variant<NothingHeld, HeldDocument, UnclearAnswer>;

// Reads the page's answer, a JSON text: null, or {"sha256": hex, "length": count, "refused": null,
// "room" or "unreadable"}.
HeldAnswer readHeldAnswer(std::string_view answer);

}  // namespace kelbo
