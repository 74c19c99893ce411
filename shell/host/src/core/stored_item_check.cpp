#include "core/stored_item_check.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace kelbo {

namespace {

bool isLowercaseSha256(const std::string& text) {
  return text.size() == 64 && std::ranges::all_of(text, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

struct Expected {
  std::string key;
  std::string sha256;
};

std::optional<Expected> readExpected(const nlohmann::json& args) {
  if (!args.is_object()) return std::nullopt;
  const auto key = args.find("key");
  const auto sha256 = args.find("sha256");
  if (key == args.end() || !key->is_string() || sha256 == args.end() || !sha256->is_string() ||
      !isLowercaseSha256(sha256->get<std::string>()))
    return std::nullopt;
  return Expected{key->get<std::string>(), sha256->get<std::string>()};
}

}  // namespace

std::function<void(PageCommand command)> storedItemCheckCommand(StoredItemCheck check) {
  struct Shared {
    StoredItemCheck check;
    std::atomic<unsigned long> latest = 0;
  };
  auto shared = std::make_shared<Shared>(std::move(check));
  return [shared](PageCommand command) {
    auto expected = readExpected(command.args);
    if (!expected)
      return command.responder.reject(
          "invalid arguments of command " + std::string(storedItemCheckCommandName) +
          ": expected {\"key\": string, \"sha256\": 64 lowercase hex digits}");
    const unsigned long number = ++shared->latest;
    shared->check.spawnBlocking([shared, number, expected = std::move(*expected),
                                 responder = std::move(command.responder)] {
      const StoredItemCheck& check = shared->check;
      const auto giveUp = std::chrono::steady_clock::now() + check.patience;
      for (;;) {
        if (shared->latest != number) return responder.resolve(R"({"stored":null})");
        if (check.storedDigest(expected.key) == expected.sha256)
          return responder.resolve(R"({"stored":true})");
        if (std::chrono::steady_clock::now() >= giveUp)
          return responder.resolve(R"({"stored":false})");
        std::this_thread::sleep_for(check.interval);
      }
    });
  };
}

}  // namespace kelbo
