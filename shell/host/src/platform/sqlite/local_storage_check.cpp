#include "platform/sqlite/local_storage_check.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/json_text_kind.h"
#include "platform/sqlite/stored_text.h"

namespace kelbo::sqlite {

namespace {

namespace fs = std::filesystem;

// `file` as an SQLite URI: every byte but letters, digits and "/-._~" percent-encoded, so that
// "?", "#" and "%" in a folder name stay part of the path.
std::string uriOf(const fs::path& file, std::string_view parameters) {
  constexpr std::string_view plain = "/-._~";
  std::string uri = "file:";
  for (const char c : fs::absolute(file).string()) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        plain.find(c) != std::string_view::npos) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    }
  }
  return uri + "?" + std::string(parameters);
}

Result<Database> openUri(const std::string& uri) {
  sqlite3* raw = nullptr;
  const int status =
      sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Database database(raw);
  if (status != SQLITE_OK) return Error{raw ? sqlite3_errmsg(raw) : sqlite3_errstr(status)};
  return database;
}

// The first row of `sql`, its columns as text; no columns when there is no row.
Result<std::vector<std::string>> firstRow(sqlite3* database, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database, sql, -1, &raw, nullptr) != SQLITE_OK)
    return Error{sqlite3_errmsg(database)};
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
  const int status = sqlite3_step(raw);
  if (status == SQLITE_DONE) return std::vector<std::string>{};
  if (status != SQLITE_ROW) return Error{sqlite3_errmsg(database)};
  std::vector<std::string> row;
  for (int column = 0; column < sqlite3_column_count(raw); ++column) {
    const auto* text = sqlite3_column_text(raw, column);
    row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  return row;
}

// The first line of SQLite's findings that names a fault; the rest can run to hundreds of lines.
std::string firstFinding(const std::string& findings) {
  std::size_t start = 0;
  while (findings.compare(start, 3, "***") == 0 && findings.find('\n', start) != std::string::npos)
    start = findings.find('\n', start) + 1;
  return findings.substr(start, findings.find('\n', start) - start);
}

// Why the page would not take `text` as its document. An empty text it takes for none at all.
std::optional<std::string> documentProblem(StoredText& text) {
  if (text.size() == 0) return std::nullopt;
  const JsonTextKind kind = jsonTextKind([&] { return text.nextPiece(); });
  if (text.error()) return text.error()->text;
  if (kind == JsonTextKind::notJson) return "das gespeicherte Dokument ist kein lesbares JSON";
  if (kind == JsonTextKind::otherValue) return "das gespeicherte Dokument ist kein JSON-Objekt";
  return std::nullopt;
}

// Why `database` would lose what it holds; nothing when it holds a readable document under `key`
// or no items at all.
std::optional<std::string> contentProblem(sqlite3* database, std::string_view key) {
  // Pages of the database file read through a mapping need no copy: that saves more at start than
  // reading the document costs; 64 MiB is several times the largest store local storage allows.
  sqlite3_exec(database, "PRAGMA mmap_size = 67108864", nullptr, nullptr, nullptr);
  auto check = firstRow(database, "PRAGMA quick_check");
  if (auto* error = std::get_if<Error>(&check)) return error->text;
  const auto& verdict = std::get<std::vector<std::string>>(check);
  if (verdict.empty()) return "quick_check";
  if (verdict[0] != "ok") return firstFinding(verdict[0]);
  auto table = firstRow(database, "SELECT count(*) FROM sqlite_schema WHERE name = 'ItemTable'");
  if (auto* error = std::get_if<Error>(&table)) return error->text;
  // A database that holds no items has nothing to lose.
  if (std::get<std::vector<std::string>>(table).at(0) == "0") return std::nullopt;
  auto stored = StoredText::open(database, key);
  if (auto* error = std::get_if<Error>(&stored)) return error->text;
  if (auto& text = std::get<std::optional<StoredText>>(stored)) return documentProblem(*text);
  auto items = firstRow(database, "SELECT EXISTS(SELECT 1 FROM ItemTable)");
  if (auto* error = std::get_if<Error>(&items)) return error->text;
  if (std::get<std::vector<std::string>>(items).at(0) == "1")
    return "kein Dokument unter dem Schlüssel " + std::string(key);
  return std::nullopt;
}

// Where this process may not read the database, its -wal or its -shm: no sign of damage.
std::optional<std::string> readPermissionProblem(const std::string& file) {
  for (const std::string& each : {file, file + "-wal", file + "-shm"}) {
    const int descriptor = open(each.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0)
      close(descriptor);
    else if (errno == EACCES || errno == EPERM)
      return "Die Datei " + each + " kann nicht gelesen werden: keine Leseberechtigung.";
  }
  return std::nullopt;
}

// A fresh folder for a copy of the database, removed with everything in it.
class CopyFolder {
 public:
  CopyFolder() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "kelbo-check-XXXXXX").string();
    if (!error && mkdtemp(pattern.data())) path_ = pattern;
  }
  ~CopyFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  CopyFolder(const CopyFolder&) = delete;
  CopyFolder& operator=(const CopyFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string damaged(const std::string& file, const std::string& detail) {
  return "Die Datenbank " + file + " ist beschädigt (" + detail +
         "). Sie und ihre Begleitdateien (-wal, -shm) wurden unverändert aufbewahrt. Um mit leeren "
         "Daten neu zu beginnen, verschieb sie mit ihren Begleitdateien aus dem Ordner " +
         fs::path(file).parent_path().string() +
         " an einen anderen Ort und starte das Programm dann erneut.";
}

uintmax_t sizeOrZero(const fs::path& file) {
  std::error_code missing;
  const uintmax_t size = fs::file_size(file, missing);
  return missing ? 0 : size;
}

}  // namespace

Result<Database> openReadOnly(const std::string& file) {
  // readonly_shm: the -shm is mapped for reading only; where no writer keeps it up to date, SQLite
  // rebuilds the index of the -wal in its own memory.
  return openUri(uriOf(file, "mode=ro&readonly_shm=1"));
}

std::optional<std::string> localStorageProblem(const std::string& file, std::string_view key) {
  if (auto problem = readPermissionProblem(file)) return problem;
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  if (error == std::errc::no_such_file_or_directory) return std::nullopt;
  if (error) return damaged(file, error.message());
  const fs::path wal = file + "-wal";
  const uintmax_t walSize = sizeOrZero(wal);
  // SQLite would take an empty database beside a -wal for a new one and remove the -wal.
  if (size == 0) return walSize == 0 ? std::nullopt : std::optional(damaged(file, "leer"));

  std::optional<CopyFolder> copy;  // outlives the database read from it
  Result<Database> database = Error{};
  if (walSize == 0) {
    // Nothing beyond the database itself to read: no locks, no -wal, no -shm.
    database = openUri(uriOf(file, "immutable=1"));
  } else if (fs::exists(file + "-shm")) {
    database = openReadOnly(file);
  } else {
    // Reading a -wal without its -shm makes SQLite create one: it reads a copy instead.
    // Where no copy can be made, nothing is known of damage: the start goes on.
    if (copy.emplace().path().empty()) return std::nullopt;
    const fs::path copied = copy->path() / "copy";
    fs::copy_file(file, copied, error);
    if (!error) fs::copy_file(wal, copied.string() + "-wal", error);
    if (error) return std::nullopt;
    database = openUri(uriOf(copied, "mode=ro"));
  }
  if (auto* failed = std::get_if<Error>(&database)) return damaged(file, failed->text);
  if (auto problem = contentProblem(std::get<Database>(database).get(), key))
    return damaged(file, *problem);
  return std::nullopt;
}

}  // namespace kelbo::sqlite
