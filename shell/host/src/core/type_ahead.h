// Picking an option of a list by typing the start of its text, as desktop lists do.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelbo {

struct TypeAheadOption {
  std::string label;  // case-folded by the caller, like every key handed in
  bool choosable;     // false for group labels and disabled options
};

class TypeAhead {
 public:
  // Keys typed less than this apart extend one search; a longer pause starts a new one.
  static constexpr std::chrono::milliseconds pause{1000};

  explicit TypeAhead(std::vector<TypeAheadOption> options);

  // One typed character at time `at`; `current` is the highlighted option. Returns the option to
  // highlight, or nothing when no choosable option starts with what was typed. Typing the same
  // character again steps through the options that start with it.
  std::optional<std::size_t> type(std::string_view key, std::chrono::milliseconds at,
                                  std::optional<std::size_t> current);

  // Whether a key typed at `at` would go on with the search under way.
  bool continues(std::chrono::milliseconds at) const;

 private:
  std::optional<std::size_t> firstMatch(std::string_view prefix, std::size_t from) const;

  std::vector<TypeAheadOption> options_;
  std::string typed_;
  std::string firstKey_;
  bool onlyFirstKey_ = true;
  std::optional<std::chrono::milliseconds> lastKeyAt_;
};

}  // namespace kelbo
