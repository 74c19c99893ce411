// Failures as values: what went wrong, in words fit for standard error.
#pragma once

#include <string>
#include <variant>

namespace kelbo {

struct Error {
  std::string text;
};

template <typename T>
using Result = std::variant<T, Error>;

}  // namespace kelbo
