// Local storage databases as the web view's network process writes them, for tests and
// benchmarks, and what a test compares them by.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelbo {

using StoredItems = std::vector<std::pair<std::string, std::string>>;

// Writes `items` (key and UTF-8 text; the value is stored as UTF-16LE) into a new database `file`
// in WAL mode with the web view's table. With `inWal`, they stay in the -wal beside the -shm, as
// a program leaves them that ended before a checkpoint; else all is in the database file.
void writeLocalStorage(const std::filesystem::path& file, const StoredItems& items, bool inWal);

// The text stored under `key` in the database `file` as UTF-8, nothing when there is none; read
// once the program that wrote it has ended (opening it may fold its -wal into it).
std::optional<std::string> storedTextIn(const std::filesystem::path& file, const std::string& key);

// How many characters the value under `key` in the database `file` has, 0 when there is none; the
// program that writes it may be running.
std::size_t storedLengthIn(const std::filesystem::path& file, const std::string& key);

// Folds the -wal of the database `file`, which a running program has open, into it and empties it,
// so that the next commit takes new room on the disk: a -wal reused from the start needs none, and
// a full disk would not keep that commit from it.
void emptyJournal(const std::filesystem::path& file);

// SHA-256 in lowercase hex of `text` (UTF-8): how the program names a stored document.
std::string sha256Of(const std::string& text);

// Writes the ten-year document of the page benchmark, ending now, to `file`; `running` keeps its
// running timer. Made by node from the page benchmark's generator.
void writeTenYearDocument(const std::filesystem::path& file, bool running);

// A JSON object of `characters` characters: one long text member, so that a store of any size is
// quick to make.
std::string documentOfSize(std::size_t characters);

// Ways a stored database comes to harm, each applied to a database that holds
// documentOfSize(100'000).
struct StoreDamage {
  std::string name;
  bool inWal;  // how the database is written before the damage
  std::function<void(const std::filesystem::path& file)> apply;
  std::string detail = "";  // what the message gives as the reason, where it is always the same
};
const std::vector<StoreDamage>& storeDamages();

// Every file in `folder` by name, with its size and a hash of its bytes: short enough to print
// when a test finds them changed.
std::map<std::string, std::pair<std::uintmax_t, std::size_t>> filesIn(
    const std::filesystem::path& folder);

}  // namespace kelbo
