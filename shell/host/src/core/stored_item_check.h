// The page command check_stored_item: {"key": text, "sha256": hex} answers {"stored": true} once
// the web view's database holds that value under that key. Local storage keeps a write in memory
// and reads it back even when its database could not take it (a full disk), so only the file tells
// whether a change will still be there after a restart.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/page_command.h"
#include "core/task_runtime.h"

namespace kelbo {

inline constexpr std::string_view storedItemCheckCommandName = "check_stored_item";

// SHA-256 in lowercase hex of the UTF-8 text that the database holds under `key`; nothing when the
// database or the key cannot be read.
using StoredDigest = std::function<std::optional<std::string>(const std::string& key)>;

struct StoredItemCheck {
  StoredDigest storedDigest;
  std::function<void(Task)> spawnBlocking;
  // The engine commits a write to its database about half a second after the page made it; the
  // file is read this often until it shows the value or the time is up.
  std::chrono::milliseconds interval{250};
  std::chrono::milliseconds patience{4000};
};

// Answers {"stored": true} when the value appears in time, {"stored": false} when it does not, and
// {"stored": null} when a later check took over before either: the page asks after every write
// and only the latest one is worth reading a large document for.
std::function<void(PageCommand command)> storedItemCheckCommand(StoredItemCheck check);

}  // namespace kelbo
