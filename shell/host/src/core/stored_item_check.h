// Whether a value the page stored has reached the web view's database. Local storage keeps a write
// in memory and reads it back even when its database could not take it (a full disk), so only the
// file tells whether a change will still be there after a restart.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/page_command.h"
#include "core/task_runtime.h"

namespace kelbo {

inline constexpr std::string_view storedItemCheckCommandName = "check_stored_item";

// Whether `text` names a stored text as the page and the shell do: a SHA-256 in lowercase hex of
// the text's UTF-8 form without the spaces (U+0020) at its start and end. The page stores its
// document with a space after or before it, so that an unchanged document can be written again as
// a new value, and names each such write by the document alone.
bool isLowercaseSha256(const std::string& text);

// One read of the database: the name (as above) of the text stored under `key`, nothing when no
// item has that key, or an error when the file cannot be read just now (locked, damaged).
using StoredDigest = std::function<Result<std::optional<std::string>>(const std::string& key)>;

// How the database is read for a value: every `interval` until it shows or `patience` is up.
struct StoreReading {
  StoredDigest storedDigest;
  std::chrono::milliseconds interval;
  std::chrono::milliseconds patience;
};

// The engine's commit time and the shell's patience, from the build settings.
StoreReading storeReadingOf(StoredDigest storedDigest);

enum class StoredVerdict {
  stored,     // the value, or one that replaced it, is in the database
  notStored,  // it did not arrive in time
  dropped,    // `wanted` said to stop first
};

// Reads until the database holds the text with digest `sha256` under `key`. A different value
// found after the first read also counts: the engine commits writes in batches, so a value that a
// later write replaced within one batch never shows, while the later one proves the disk takes
// writes and holds at least as much. `wanted` is asked before each read.
StoredVerdict awaitStoredText(const StoreReading& reading, const std::string& key,
                              const std::string& sha256, const std::function<bool()>& wanted);

struct StoredItemCheck {
  StoreReading reading;
  std::function<void(Task)> spawnBlocking;
};

// The page command check_stored_item: {"key": text, "sha256": hex} answers {"stored": true} once
// the value (or a later one) is in the database, {"stored": false} when it is not in time, and
// {"stored": null} when a later check took over before either: only one large read runs at a time.
std::function<void(PageCommand command)> storedItemCheckCommand(StoredItemCheck check);

}  // namespace kelbo
