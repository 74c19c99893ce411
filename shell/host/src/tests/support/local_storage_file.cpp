/*
 * Builds, reads and damages the SQLite files that the tests use as local storage: one table,
 * ItemTable, with text keys and UTF-16LE values. Each database function opens a connection of its
 * own and closes it again, so they share nothing but the file on disk. The other helpers make
 * documents of a given kind or size and take fingerprints of files, to tell whether something
 * touched them.
 */
#include "local_storage_file.h"

#include <glib.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kelbo {

namespace {

void run(sqlite3* database, const char* sql) {
  if (sqlite3_exec(database, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(database));
}

}  // namespace

void writeLocalStorage(const std::filesystem::path& file, const StoredItems& items, bool inWal) {
  sqlite3* database = nullptr;
  if (sqlite3_open(file.c_str(), &database) != SQLITE_OK)
    throw std::runtime_error("cannot create " + file.string());
  // The mode is recorded in the file itself, so whoever opens it later uses a -wal too.
  run(database, "PRAGMA journal_mode=WAL");
  run(database,
      "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, "
      "value BLOB NOT NULL ON CONFLICT FAIL)");
  // The last connection to close normally folds the -wal into the file and deletes it. With both
  // settings off, the rows stay in the -wal beside the file, as after a program that did not end
  // in order.
  if (inWal) {
    run(database, "PRAGMA wal_autocheckpoint=0");
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database, "INSERT INTO ItemTable VALUES (?1, ?2)", -1, &insert, nullptr);
  for (const auto& [key, text] : items) {
    gsize length = 0;
    gchar* value =
        g_convert(text.data(), text.size(), "UTF-16LE", "UTF-8", nullptr, &length, nullptr);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // SQLite takes over the converted buffer and calls g_free once it needs it no more; freeing it
    // here would release it twice.
    sqlite3_bind_blob(insert, 2, value, static_cast<int>(length), g_free);
    if (sqlite3_step(insert) != SQLITE_DONE)
      throw std::runtime_error("insert: " + std::string(sqlite3_errmsg(database)));
    // A statement that has run must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(database);
}

// Counts UTF-16 units, so a character beyond the basic plane, such as an emoji, counts as two. A
// missing key gives 0, just like an empty value.
std::size_t storedLengthIn(const std::filesystem::path& file, const std::string& key) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it has to be closed as
    // well.
    sqlite3_close(database);
    throw std::runtime_error("cannot open " + file.string());
  }
  // Another process may hold a lock on the file; SQLite retries for up to two seconds before it
  // reports busy.
  sqlite3_busy_timeout(database, 2000);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(database, "SELECT length(value) FROM ItemTable WHERE key = ?1", -1, &select,
                     nullptr);
  sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  // The value is UTF-16, two bytes a character.
  const std::size_t characters =
      sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) / 2 : 0;
  sqlite3_finalize(select);
  sqlite3_close(database);
  return characters;
}

// Moves everything in the -wal into the database file and cuts the -wal to zero bytes. Throws if
// another connection still stands in the way after two seconds.
void emptyJournal(const std::filesystem::path& file) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    throw std::runtime_error("cannot open " + file.string());
  }
  sqlite3_busy_timeout(database, 2000);
  int logged = 0;
  int folded = 0;
  const int status =
      sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logged, &folded);
  // Copied before closing, because the text belongs to the connection.
  const std::string error = sqlite3_errmsg(database);
  sqlite3_close(database);
  if (status != SQLITE_OK)
    throw std::runtime_error("checkpoint of " + file.string() + ": " + error);
}

// Gives nothing when the key is missing or its bytes cannot be converted from UTF-16LE.
std::optional<std::string> storedTextIn(const std::filesystem::path& file, const std::string& key) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    throw std::runtime_error("cannot open " + file.string());
  }
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(database, "SELECT value FROM ItemTable WHERE key = ?1", -1, &select, nullptr);
  sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<std::string> text;
  if (sqlite3_step(select) == SQLITE_ROW) {
    gsize length = 0;
    gchar* utf8 =
        g_convert(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                  sqlite3_column_bytes(select, 0), "UTF-8", "UTF-16LE", nullptr, &length, nullptr);
    if (utf8) text = std::string(utf8, length);
    g_free(utf8);
  }
  sqlite3_finalize(select);
  sqlite3_close(database);
  return text;
}

std::string sha256Of(const std::string& text) {
  char* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, text.data(),
                                               static_cast<gssize>(text.size()));
  std::string result(digest);
  g_free(digest);
  return result;
}

// Needs node on the PATH. The paths stand in single quotes for the shell, so they may contain
// spaces but no single quote.
void writeTenYearDocument(const std::filesystem::path& file, bool running) {
  const std::string command = std::string("node '") + KELBO_SOURCE_DIR +
                              "/shell/dist/bench/ten-years.mjs'" + (running ? "" : " --at-rest") +
                              " > '" + file.string() + "'";
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("could not write the ten-year document: " + command);
}

// The frame alone has 14 characters, which is the least that can be asked for: the subtraction is
// unsigned. For 20 it gives 12 characters of frame, 6 of filler and the closing 2.
std::string documentOfSize(std::size_t characters) {
  const std::string frame = R"({"entries":""})";
  return frame.substr(0, frame.size() - 2) + std::string(characters - frame.size(), 'e') + "\"}";
}

const std::vector<StoreDamage>& storeDamages() {
  namespace fs = std::filesystem;
  const auto overwrite = [](const fs::path& file, std::uintmax_t at, std::size_t length) {
    // A fixed seed writes the same junk in every run, so a failure can be repeated.
    std::minstd_rand random(7);
    std::string junk(length, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    // Opened for reading as well, since opening for output alone would empty the file first.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  };
  // Built once and kept for the whole run, so the returned reference stays valid. The entries hold
  // overwrite by value because the local one is gone after the first call.
  static const std::vector<StoreDamage> damages{
      {"size 0 beside a -wal", true, [](const fs::path& file) { fs::resize_file(file, 0); }},
      {"cut to 100 bytes", false, [](const fs::path& file) { fs::resize_file(file, 100); }},
      {"cut to half", false,
       [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
      {"header overwritten", false, [=](const fs::path& file) { overwrite(file, 0, 16); }},
      {"a page in the middle overwritten", false,
       [=](const fs::path& file) {
         // Integer division finds the start of a middle page: a file of 10 pages gives 10 / 2 *
         // 4096 = 20480. Starting on a page boundary keeps the damage within one page.
         const std::uintmax_t page = 4096;
         overwrite(file, fs::file_size(file) / page / 2 * page, page);
       }},
      // SQLite keeps no checksum of what a row holds: its quick check passes.
      {"the document's first character overwritten", false,
       [](const fs::path& file) {
         // Looks for a brace and a quote in UTF-16LE, the bytes 7B 00 22 00; the explicit length
         // keeps the zeros in the search text. Only the first byte changes, so the value begins
         // with X and is no longer JSON.
         std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
         const std::string content{std::istreambuf_iterator<char>(bytes), {}};
         bytes.clear();
         bytes.seekp(static_cast<std::streamoff>(content.find(std::string("{\0\"\0", 4))));
         bytes.write("X", 1);
       },
       "das gespeicherte Dokument ist kein lesbares JSON"},
  };
  return damages;
}

// Maps each file name to its size and a hash of its content, so comparing two results shows files
// added, removed or changed. The hashes are only for comparison within one run, as std::hash
// promises no more.
std::map<std::string, std::pair<std::uintmax_t, std::size_t>> filesIn(
    const std::filesystem::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, std::size_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    files[entry.path().filename().string()] = {bytes.size(), std::hash<std::string>{}(bytes)};
  }
  return files;
}

}  // namespace kelbo
