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

struct StoreState {
  std::string name;
  std::function<void(const fs::path& file)> make;
};

TEST(LocalStorageCheck, StatesThatNormalUseLeavesPassAndStayAsTheyWere) {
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
  };
  for (const StoreState& state : states) {
    SCOPED_TRACE(state.name);
    const TempFolder root;
    const fs::path file = storeIn(root);
    state.make(file);
    const auto before = filesIn(file.parent_path());
    EXPECT_EQ(localStorageProblem(file.string(), key), std::nullopt);
    EXPECT_EQ(filesIn(file.parent_path()), before);
  }
}

TEST(LocalStorageCheck, ADamagedStoreIsNamedAndKeptByteForByte) {
  std::vector<StoreDamage> damages = storeDamages();
  damages.push_back({"items, but no document", false, [](const fs::path& file) {
                       fs::remove(file);
                       writeLocalStorage(file, {{"other", "x"}}, false);
                     }});
  for (const StoreDamage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const TempFolder root;
    const fs::path file = storeIn(root);
    writeLocalStorage(file, {{std::string(key), std::string(100'000, 'x')}}, damage.inWal);
    damage.apply(file);
    const auto before = filesIn(file.parent_path());
    const auto problem = localStorageProblem(file.string(), key);
    ASSERT_TRUE(problem);
    EXPECT_THAT(*problem, HasSubstr("Die Datenbank " + file.string() + " ist beschädigt ("));
    EXPECT_THAT(*problem, HasSubstr("wurden unverändert aufbewahrt."));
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
    char signal = sqlite3_exec(writer, "UPDATE ItemTable SET value = x'41004200'", nullptr, nullptr,
                               nullptr) == SQLITE_OK
                      ? 'y'
                      : 'n';
    (void)!write(fromChild[1], &signal, 1);
    (void)!read(toChild[0], &signal, 1);
    _exit(0);
  }
  char signal = 0;
  ASSERT_EQ(read(fromChild[0], &signal, 1), 1);
  ASSERT_EQ(signal, 'y');
  const auto before = filesIn(file.parent_path());
  {
    auto opened = openReadOnly(file.string());
    ASSERT_TRUE(std::holds_alternative<Database>(opened));
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(std::get<Database>(opened).get(), "SELECT hex(value) FROM ItemTable", -1,
                       &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "41004200");
    sqlite3_finalize(statement);
  }
  EXPECT_EQ(filesIn(file.parent_path()), before);
  ASSERT_EQ(write(toChild[1], &signal, 1), 1);
  waitpid(child, nullptr, 0);
  for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(end);
}

}  // namespace
}  // namespace kelbo::sqlite
