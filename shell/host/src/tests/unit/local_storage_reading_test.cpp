#include "platform/sqlite/local_storage_reading.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "local_storage_file.h"
#include "temp_folder.h"

namespace kelbo::sqlite {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<std::string> digestIn(const fs::path& file) {
  return std::get<std::optional<std::string>>(storedTextDigestUnlessUnchanged(file.string(), "k"));
}

// A connection that writes the database beside the reads, as the web view's network process does.
class Writer {
 public:
  explicit Writer(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &database_) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
    sqlite3_db_config(database_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  ~Writer() { sqlite3_close(database_); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void run(const std::string& sql) {
    if (sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sql + ": " + sqlite3_errmsg(database_));
  }
  // An ASCII `text` under "k", stored as UTF-16LE.
  void store(const std::string& text) {
    std::string value;
    for (const char c : text) value += {c, '\0'};
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database_, "INSERT INTO ItemTable VALUES ('k', ?1)", -1, &insert, nullptr);
    sqlite3_bind_blob(insert, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    const int status = sqlite3_step(insert);
    sqlite3_finalize(insert);
    if (status != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(database_));
  }

 private:
  sqlite3* database_ = nullptr;
};

const std::string first = R"({"a":1})";
const std::string second = R"({"a":2})";

std::vector<fs::path> filesOf(const fs::path& file) { return {file, file.string() + "-wal"}; }

// As if written a minute ago: a read then holds while they keep their signature.
void age(const fs::path& file) {
  for (const auto& each : filesOf(file))
    fs::last_write_time(each, fs::last_write_time(each) - 1min);
}

TEST(LocalStorageReading, FilesUnwrittenSinceTheLastReadGiveItsDigestWithoutAReadOfTheValue) {
  const TempFolder root;
  const auto file = root.path() / "store.localstorage";
  writeLocalStorage(file, {{"k", first}}, true);
  Writer writer(file);
  writer.run("PRAGMA wal_checkpoint(RESTART)");
  age(file);
  EXPECT_EQ(digestIn(file), sha256Of(first));
  EXPECT_EQ(digestIn(file), sha256Of(first));

  // The value is changed behind the files' backs: their sizes kept, their times put back.
  const auto times = {fs::last_write_time(file), fs::last_write_time(file.string() + "-wal")};
  writer.store(second);
  auto time = times.begin();
  for (const auto& each : filesOf(file)) fs::last_write_time(each, *time++);
  EXPECT_EQ(digestIn(file), sha256Of(first));
}

TEST(LocalStorageReading, ACommitOfAnotherConnectionIsSeen) {
  const struct {
    const char* name;
    bool restartWal;
  } cases[] = {
      {"the -wal grows", false},
      // a checkpoint had the next commit write the -wal again from its start
      {"the sizes stay", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder root;
    const auto file = root.path() / "store.localstorage";
    writeLocalStorage(file, {{"k", first}}, true);
    Writer writer(file);
    if (c.restartWal) writer.run("PRAGMA wal_checkpoint(RESTART)");
    age(file);
    EXPECT_EQ(digestIn(file), sha256Of(first));

    const auto walSize = fs::file_size(file.string() + "-wal");
    writer.store(second);
    EXPECT_EQ(fs::file_size(file.string() + "-wal") == walSize, c.restartWal);
    EXPECT_EQ(digestIn(file), sha256Of(second));
  }
}

}  // namespace
}  // namespace kelbo::sqlite
