// A document that fills local storage to its last character, on a full disk: the change is written
// again in a text of the same length until it reaches the disk, as with any other document.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/data_folder.h"
#include "kelbo/build_settings.h"
#include "local_storage_file.h"
#include "platform/gtk/testing/event_loop.h"
#include "small_disk.h"
#include "test_shell.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;

TEST(FullStore, AChangeInTheStoresLastCharactersReachesTheDiskOnceRoomIsMade) {
  // Room for the ballast that fills the store, which the database holds at two bytes a character.
  const SmallDisk disk("32m");
  if (disk.unavailable()) GTEST_SKIP() << *disk.unavailable();
  setenv("XDG_DATA_HOME", disk.path().c_str(), 1);
  const std::string dataDirectory = (disk.path() / settings::identifier).string();

  TestShell shell(
      TestShell::DataFolder::program, {}, [&](Application& app) -> std::optional<Error> {
        const auto page = openRunningTimer(app);
        typeNoteWithKeys(page, "vorher");
        testkit::runEventLoopFor(2s);
        const std::size_t ballast =
            page.run(std::string(fillTheStore) + "return localStorage.getItem('ballast').length;");
        const auto database = localStorageDatabase(dataDirectory);
        if (!testkit::runEventLoopUntil(
                [&] { return storedLengthIn(database, "ballast") == ballast; }, 20s))
          ADD_FAILURE() << "the ballast did not reach the disk";
        emptyJournal(database);
        fillUp(disk.path());
        typeNoteWithKeys(page, "danach");
        if (!untilStoreWarning(page, true, 10s)) ADD_FAILURE() << "no warning on the full disk";
        makeRoom(disk.path());
        expectWarningGoneInTime(page);
        const auto question = closeOverAnyQuestion(page);
        EXPECT_FALSE(question) << question->text;
        return std::nullopt;
      });
  EXPECT_EQ(shell.app().run(), 0);
  EXPECT_EQ(storedNote(dataDirectory), "danach");
}

}  // namespace
}  // namespace kelbo
