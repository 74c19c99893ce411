/*
 * Tells a page whether a text it stored has reached the database, by reading the stored digest
 * again and again in a task for blocking work. The command handler checks the arguments, draws a
 * number from a counter shared by its calls and hands over the task, which turns the verdict of
 * awaitStoredText into JSON. A later valid call raises the counter, and older tasks stop before
 * their next read.
 */
#include "core/stored_item_check.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "kelbo/build_settings.h"

namespace kelbo {

namespace {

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

bool isLowercaseSha256(const std::string& text) {
  return text.size() == 64 && std::ranges::all_of(text, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

StoreReading storeReadingOf(StoredDigest storedDigest) {
  const std::chrono::milliseconds commit(settings::storeCommitMs);
  return {std::move(storedDigest), commit / 2,
          std::chrono::milliseconds(settings::storePatienceMs)};
}

StoredVerdict awaitStoredText(const StoreReading& reading, const std::string& key,
                              const std::string& sha256, const std::function<bool()>& wanted) {
  // A steady clock, so that setting the system time neither shortens nor stretches the wait.
  const auto giveUp = std::chrono::steady_clock::now() + reading.patience;
  // What the first read that worked found: the value before the one asked about, or that one.
  std::optional<std::optional<std::string>> first;
  for (;;) {
    if (!wanted()) return StoredVerdict::dropped;
    // An error is not final: it falls through to the deadline test, and the read is tried again
    // after the interval.
    auto read = reading.storedDigest(key);
    if (auto* found = std::get_if<std::optional<std::string>>(&read)) {
      // The outer optional of `first` says whether a read has worked, the inner one whether the
      // key had an item. If the first read finds A while B is awaited, another A proves nothing,
      // but B or a later C counts. An item that has vanished does not count.
      if (*found == sha256 || (first && *found && *found != *first)) return StoredVerdict::stored;
      if (!first) first = std::move(*found);
    }
    // Tested after the read, so even with no patience at all one read takes place if the value is
    // still wanted.
    if (std::chrono::steady_clock::now() >= giveUp) return StoredVerdict::notStored;
    std::this_thread::sleep_for(reading.interval);
  }
}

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
    // Drawn only once the arguments are valid, so a malformed call does not displace a check under
    // way.
    const unsigned long number = ++shared->latest;
    shared->check.spawnBlocking([shared, number, expected = std::move(*expected),
                                 responder = std::move(command.responder)] {
      switch (awaitStoredText(shared->check.reading, expected.key, expected.sha256,
                              [&] { return shared->latest == number; })) {
        case StoredVerdict::stored:
          return responder.resolve(R"({"stored":true})");
        case StoredVerdict::notStored:
          return responder.resolve(R"({"stored":false})");
        case StoredVerdict::dropped:
          return responder.resolve(R"({"stored":null})");
      }
    });
  };
}

}  // namespace kelbo
