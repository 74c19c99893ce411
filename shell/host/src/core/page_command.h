// A command that a page sent over the bridge, and the way to answer it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace kelbo {

// Answers one page command; safe to use from any thread. The page's promise resolves with the
// parsed result or rejects with the error text.
class Responder {
 public:
  using Deliver = std::function<void(bool resolved, std::string payload)>;

  explicit Responder(Deliver deliver) : deliver_(std::move(deliver)) {}

  void resolve(std::string resultJson) const { deliver_(true, std::move(resultJson)); }
  void reject(std::string errorText) const { deliver_(false, std::move(errorText)); }

 private:
  Deliver deliver_;
};

struct PageCommand {
  std::string name;
  nlohmann::json args;
  Responder responder;
};

// Takes a command that is not one of the shell's own (moving it out) and returns true, or leaves it
// untouched and returns false; it never answers by itself.
using InvokeHandler = std::function<bool(PageCommand& command)>;

}  // namespace kelbo
