/*
 * Picks an option of a list from the keys typed so far. type() joins keys that follow one another
 * quickly into a prefix, or treats repeats of one key as a wish to step through the matches;
 * firstMatch then searches in a circle from the chosen start.
 */
#include "core/type_ahead.h"

#include <utility>

namespace kelbo {

namespace {

std::string_view withoutLeadingBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\n\r\f\v");
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

}  // namespace

TypeAhead::TypeAhead(std::vector<TypeAheadOption> options) : options_(std::move(options)) {}

std::optional<std::size_t> TypeAhead::type(std::string_view key, std::chrono::milliseconds at,
                                           std::optional<std::size_t> current) {
  if (continues(at)) {
    // Once a different key has joined, this stays false until a pause starts a new text.
    onlyFirstKey_ = onlyFirstKey_ && key == firstKey_;
  } else {
    typed_.clear();
    firstKey_ = key;
    onlyFirstKey_ = true;
  }
  lastKeyAt_ = at;
  typed_ += key;
  if (options_.empty()) return std::nullopt;

  // A growing prefix may still fit the highlighted option; a repeated key moves on past it.
  const bool onOption = current && *current < options_.size();
  // Repeats search for the single key, not for "aa". From the last of three options the search
  // starts at (2 + 1) % 3 = 0.
  if (onlyFirstKey_) return firstMatch(firstKey_, onOption ? (*current + 1) % options_.size() : 0);
  return firstMatch(typed_, onOption ? *current : 0);
}

bool TypeAhead::continues(std::chrono::milliseconds at) const {
  // False for the very first key, and a gap of exactly `pause` already starts anew.
  return lastKeyAt_ && at - *lastKeyAt_ < pause;
}

std::optional<std::size_t> TypeAhead::firstMatch(std::string_view prefix, std::size_t from) const {
  for (std::size_t step = 0; step < options_.size(); ++step) {
    // Visits every option once and ends just before `from`, so a repeated key with a single match
    // finds that option again.
    const std::size_t index = (from + step) % options_.size();
    const TypeAheadOption& option = options_[index];
    if (option.choosable && withoutLeadingBlanks(option.label).starts_with(prefix)) return index;
  }
  return std::nullopt;
}

}  // namespace kelbo
