/*
 * Checks the examination of the page's local storage database before use. localStorageProblem
 * returns nothing for a usable store and otherwise a German message for the user. Each test builds
 * a store in its own temporary folder, takes a picture of the files with filesIn, runs the check
 * and compares the pictures, since looking must not change a store. Two tests fork: one to read
 * without root's rights, one to have a second process hold the database open.
 */
#include "platform/sqlite/local_storage_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "local_storage_file.h"
#include "temp_folder.h"

namespace kelbo::sqlite {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr std::string_view key = "kelbo-time-tracker";

// Characters that an SQLite address would take for its own are part of the folder's name.
fs::path storeIn(const TempFolder& root) {
  const fs::path folder = root.path() / "a?b#c%20";
  fs::create_directories(folder);
  return folder / "kelbo_localhost_0.localstorage";
}

const std::string document = R"({"v":1,"projects":[{"name":"Übersetzung"}]})";

// A state in words, for the trace, and the function that brings it about at the given path.
struct StoreState {
  std::string name;
  std::function<void(const fs::path& file)> make;
};

TEST(LocalStorageCheck, StatesThatNormalUseLeavesPassAndStayAsTheyWere) {
  // The -shm is only an index of the -wal. The document must be found when it is missing or empty,
  // and the check may not leave a rebuilt one behind, as the comparison of the files would show.
  const StoreState states[] = {
      {"no database (a first start)", [](const fs::path&) {}},
      {"an empty file", [](const fs::path& file) { std::ofstream{file}; }},
      {"the document in the database file",
       [](const fs::path& file) {
         writeLocalStorage(file, {{std::string(key), document}}, false);
       }},
      {"the document in the -wal beside the -shm",
       [](const fs::path& file) {
         writeLocalStorage(file, {{std::string(key), document}}, true);
       }},
      {"the document in the -wal without the -shm",
       [](const fs::path& file) {
         writeLocalStorage(file, {{std::string(key), document}}, true);
         fs::remove(file.string() + "-shm");
       }},
      {"the document in the -wal beside an empty -shm",
       [](const fs::path& file) {
         writeLocalStorage(file, {{std::string(key), document}}, true);
         fs::resize_file(file.string() + "-shm", 0);
       }},
      {"a table without items", [](const fs::path& file) { writeLocalStorage(file, {}, true); }},
      {"a document read in many pieces",
       [](const fs::path& file) {
         writeLocalStorage(file, {{std::string(key), documentOfSize(100'000)}}, true);
       }},
      // The page takes an empty text for no document.
      {"an empty document",
       [](const fs::path& file) {
         writeLocalStorage(file, {{std::string(key), ""}}, false);
       }},
  };
  for (const StoreState& state : states) {
    SCOPED_TRACE(state.name);
    const TempFolder root;
    const fs::path file = storeIn(root);
    state.make(file);
    // Taken after the store is made and before the check, so that a difference can only come from
    // the check.
    const auto before = filesIn(file.parent_path());
    EXPECT_EQ(localStorageProblem(file.string(), key), std::nullopt);
    EXPECT_EQ(filesIn(file.parent_path()), before);
  }
}

// A store that holds `items` instead.
std::function<void(const fs::path&)> holding(const StoredItems& items) {
  // The items are captured by value: callers pass a temporary list that is gone by the time the
  // function runs.
  return [items](const fs::path& file) {
    // The damaged stores start from a complete one, whose document would otherwise still be in the
    // file.
    fs::remove(file);
    writeLocalStorage(file, items, false);
  };
}

// A store whose document is the bytes `hex` stand for, which need not be UTF-16 text.
std::function<void(const fs::path&)> holdingBytes(const std::string& hex) {
  return [hex](const fs::path& file) {
    sqlite3* database = nullptr;
    sqlite3_open(file.c_str(), &database);
    // UPDATE changes only rows that exist, so the store must already hold its document. A blob
    // literal puts the bytes in as they are, with no conversion to text.
    sqlite3_exec(database, ("UPDATE ItemTable SET value = x'" + hex + "'").c_str(), nullptr,
                 nullptr, nullptr);
    sqlite3_close(database);
  };
}

TEST(LocalStorageCheck, ADamagedStoreIsNamedAndKeptByteForByte) {
  const std::string notJson = "das gespeicherte Dokument ist kein lesbares JSON";
  const std::string notAnObject = "das gespeicherte Dokument ist kein JSON-Objekt";
  // The damages shared with other tests come first. Those added here are mostly intact databases
  // with a wrong content. Cutting the document to 99,999 characters loses its end, so it has to be
  // read through to be refused. "7B0000D8" is, in little-endian units, "{" and D800, while
  // "7B007D" has three bytes and so ends in half a unit.
  std::vector<StoreDamage> damages = storeDamages();
  damages.insert(
      damages.end(),
      {
          {"items, but no document", false, holding({{"other", "x"}})},
          {"a document that is no JSON", false, holding({{std::string(key), "{\"v\":1"}}), notJson},
          {"a document cut short", false,
           holding({{std::string(key), documentOfSize(100'000).substr(0, 99'999)}}), notJson},
          {"a JSON list", false, holding({{std::string(key), "[{\"v\":1}]"}}), notAnObject},
          {"a JSON string", false, holding({{std::string(key), "\"{}\""}}), notAnObject},
          {"a JSON number", false, holding({{std::string(key), "1"}}), notAnObject},
          // "{" and a lone surrogate: no text that JSON.stringify writes
          {"broken UTF-16", false, holdingBytes("7B0000D8"), notJson},
          {"no whole number of UTF-16 code units", false, holdingBytes("7B007D"),
           "der gespeicherte Wert ist kein UTF-16-Text"},
      });
  for (const StoreDamage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const TempFolder root;
    const fs::path file = storeIn(root);
    // A sound store is written first and then damaged. damage.inWal decides whether the document
    // lies in the -wal at that moment.
    writeLocalStorage(file, {{std::string(key), documentOfSize(100'000)}}, damage.inWal);
    damage.apply(file);
    const auto before = filesIn(file.parent_path());
    const auto problem = localStorageProblem(file.string(), key);
    ASSERT_TRUE(problem);
    // The message has to name the full path of the database and, in brackets, the detail expected
    // for this damage.
    EXPECT_THAT(*problem,
                HasSubstr("Die Datenbank " + file.string() + " ist beschädigt (" + damage.detail));
    EXPECT_THAT(*problem,
                HasSubstr("wurden unverändert aufbewahrt. Um mit leeren Daten neu zu beginnen, "
                          "verschieb sie mit ihren Begleitdateien aus dem Ordner " +
                          file.parent_path().string() + " an einen anderen Ort"));
    EXPECT_EQ(filesIn(file.parent_path()), before);
  }
}

// What `check` finds in a child process that reads only what the file modes allow: as root, it
// runs as the user nobody.
std::optional<std::string> checkedWithoutPrivileges(
    const std::function<std::optional<std::string>()>& check) {
  int result[2];
  if (pipe(result) != 0) return "no pipe";
  const pid_t child = fork();
  // The child sends its finding as one letter and a text: "n" for no problem, "y" and the message
  // for one, "x" if it could not give up its rights.
  if (child == 0) {
    close(result[0]);
    std::string answer = "x";  // the privileges could not be dropped
    // The group goes first, because a process that is no longer root may not change it. A process
    // that was not root to begin with is already bound by the file modes and stays as it is.
    if (geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0)) {
      const auto found = check();
      answer = found ? "y" + *found : "n";
    }
    (void)!write(result[1], answer.data(), answer.size());
    // _exit ends the child without the exit handlers and the flushing of buffers that it copied
    // from the test process, which would otherwise run twice.
    _exit(0);
  }
  // The parent must close its own writing end, or the loop below would wait for ever for the end
  // of the data.
  close(result[1]);
  std::string answer;
  char buffer[512];
  // Read to the end before waiting for the child: a message may be longer than the buffer, and a
  // child blocked on a full pipe would never exit.
  for (ssize_t got; (got = read(result[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, got);
  close(result[0]);
  waitpid(child, nullptr, 0);
  if (answer == "n") return std::nullopt;
  if (answer.starts_with("y")) return answer.substr(1);
  // A check that did not run returns a text too, so that it fails the comparison instead of
  // passing for "no problem".
  return "the check did not run: " + answer;
}

TEST(LocalStorageCheck, AFileThatMayNotBeReadIsNamedAsSuchNotAsDamage) {
  for (const std::string suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE("the database" + suffix);
    const TempFolder root;
    const fs::path file = storeIn(root);
    writeLocalStorage(file, {{std::string(key), document}}, true);
    // Only the one file is closed to others.
    for (const fs::path& folder : {root.path(), file.parent_path()})
      fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
    // All three files are first opened to others, and the next statement then takes every right
    // from one. So the message can only be about that one.
    for (const char* each : {"", "-wal", "-shm"})
      fs::permissions(file.string() + each, fs::perms::others_read, fs::perm_options::add);
    fs::permissions(file.string() + suffix, fs::perms::none);
    const auto before = filesIn(file.parent_path());
    EXPECT_EQ(checkedWithoutPrivileges([&] { return localStorageProblem(file.string(), key); }),
              "Die Datei " + file.string() + suffix +
                  " kann nicht gelesen werden: keine Leseberechtigung.");
    EXPECT_EQ(filesIn(file.parent_path()), before);
  }
}

// As the page's later reads do, while the network process holds the database open and writes it.
TEST(LocalStorageCheck, ReadsTheWritersLatestChangeWithoutTouchingItsFiles) {
  const TempFolder root;
  const fs::path file = storeIn(root);
  writeLocalStorage(file, {{std::string(key), document}}, true);
  // The writer is another process, as the network process is: within one process SQLite shares
  // one mapping of the -shm between connections.
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const pid_t child = fork();
  if (child == 0) {
    sqlite3* writer = nullptr;
    sqlite3_open(file.c_str(), &writer);
    // The child reports 'y' only after the update has succeeded. The new value is "AB" in UTF-16,
    // written as its bytes.
    char signal = sqlite3_exec(writer, "UPDATE ItemTable SET value = x'41004200'", nullptr, nullptr,
                               nullptr) == SQLITE_OK
                      ? 'y'
                      : 'n';
    (void)!write(fromChild[1], &signal, 1);
    (void)!read(toChild[0], &signal, 1);
    // The child leaves without closing the connection. A proper close of the last connection would
    // move the -wal into the database and delete it.
    _exit(0);
  }
  char signal = 0;
  // Waits until the change is written, so that the picture taken below already includes it. The
  // child then holds the database open until it is sent a byte.
  ASSERT_EQ(read(fromChild[0], &signal, 1), 1);
  ASSERT_EQ(signal, 'y');
  const auto before = filesIn(file.parent_path());
  {
    // The inner block ends the life of the opened database before the files are compared, so the
    // comparison covers closing as well as reading.
    auto opened = openReadOnly(file.string());
    ASSERT_TRUE(std::holds_alternative<Database>(opened));
    sqlite3_stmt* statement = nullptr;
    // hex() shows the stored bytes themselves, which a reading as text might convert.
    sqlite3_prepare_v2(std::get<Database>(opened).get(), "SELECT hex(value) FROM ItemTable", -1,
                       &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "41004200");
    sqlite3_finalize(statement);
  }
  EXPECT_EQ(filesIn(file.parent_path()), before);
  // Lets the child go. This must come before waitpid, since the child is waiting for this byte.
  ASSERT_EQ(write(toChild[1], &signal, 1), 1);
  waitpid(child, nullptr, 0);
  for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(end);
}

}  // namespace
}  // namespace kelbo::sqlite
