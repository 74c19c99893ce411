/*
 * Checks what can keep the program from using its data folder: a path that cannot be a folder,
 * stored files locked by another process, and a second holder of the folder's lock. Each test
 * works in a temporary folder of its own. The problem functions return nothing when all is well
 * and otherwise a German message, which the tests compare word for word. The last test covers the
 * bus name derived from an application id and a folder.
 */
#include "core/data_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/instance_bus_name.h"
#include "temp_folder.h"

namespace kelbo {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, IsCreatedWhenMissingAndKeepsNoProbe) {
  const TempFolder root;
  // Both levels are missing, so the check has to create the parent as well.
  const fs::path folder = root.path() / "a" / "b";
  EXPECT_EQ(dataFolderProblem(folder.string()), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(DataFolder, APathThatIsAFileOrLiesBelowOneIsAProblem) {
  const TempFolder root;
  std::ofstream(root.path() / "file") << "x";
  EXPECT_EQ(dataFolderProblem((root.path() / "file").string()),
            "Der Pfad ist eine Datei, kein Ordner.");
  // Only the beginning is compared, since the system's reason follows it.
  const auto below = dataFolderProblem((root.path() / "file" / "data").string());
  ASSERT_TRUE(below);
  EXPECT_TRUE(below->starts_with("Der Ordner kann nicht angelegt werden: ")) << *below;
}

TEST(StoredFiles, AFileLockedByAnotherProcessIsAProblem) {
  const TempFolder root;
  fs::create_directories(root.path() / "localstorage");
  const fs::path file = root.path() / "localstorage" / "kelbo_localhost_0.localstorage";
  std::ofstream(file) << "stored";
  // The same file without a lock is no problem, so the later message can only come from the lock.
  EXPECT_EQ(storedFilesProblem(root.path().string()), std::nullopt);

  // Another process takes a lock as a database does and holds it until told to end.
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  // The lock has to be taken in a child: fcntl locks belong to a process and never conflict with
  // its own. One pipe tells the parent that the lock is held, the other tells the child to end.
  const pid_t child = fork();
  if (child == 0) {
    const int descriptor = open(file.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    // One byte beyond the end of the short file, which fcntl allows.
    lock.l_len = 1;
    fcntl(descriptor, F_SETLK, &lock);
    char signal = 'x';
    (void)!write(fromChild[1], &signal, 1);
    (void)!read(toChild[0], &signal, 1);
    // Ends the child without running the test program's exit handlers; the lock goes with the
    // process.
    _exit(0);
  }
  char signal;
  // Without this byte the check could run before the child has its lock.
  ASSERT_EQ(read(fromChild[0], &signal, 1), 1);
  EXPECT_EQ(storedFilesProblem(root.path().string()),
            "Die Datei " + file.string() + " ist von einem anderen Programm gesperrt.");
  ASSERT_EQ(write(toChild[1], &signal, 1), 1);
  // Once the child has been waited for, its lock is gone, so the last check cannot come too early.
  waitpid(child, nullptr, 0);
  for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(end);
  EXPECT_EQ(storedFilesProblem(root.path().string()), std::nullopt);
}

TEST(DataFolderLock, IsHeldByOneAtATimeAndFreedWithTheHolder) {
  const TempFolder root;
  // std::get throws if take gives an Error, so a failure is not mistaken for a lock held
  // elsewhere.
  const auto taken = [&](DataFolderLock& lock) {
    return std::get<bool>(lock.take(root.path().string()));
  };
  auto first = std::make_unique<DataFolderLock>();
  EXPECT_TRUE(taken(*first));
  // Both holders live in this process, so the lock must also conflict within one process.
  DataFolderLock second;
  EXPECT_FALSE(taken(second));
  first.reset();
  EXPECT_TRUE(taken(second));
}

// A lock that cannot be made is a problem of the folder, not another program holding it.
TEST(DataFolderLock, ALockFileThatCannotBeMadeIsAnError) {
  const TempFolder root;
  DataFolderLock lock;
  // The folder itself is missing and take does not create it.
  const Result<bool> taken = lock.take((root.path() / "missing").string());
  ASSERT_TRUE(std::holds_alternative<Error>(taken));
  EXPECT_EQ(std::get<Error>(taken).text,
            "In den Ordner kann nicht geschrieben werden: No such file or directory");
}

TEST(InstanceBusName, IsAValidBusNameOfItsOwnForEachFolder) {
  const std::string name = instanceBusName("example.quorvane.kelbo-time-tracker", "/home/a/data");
  EXPECT_TRUE(name.starts_with("example.quorvane.kelbo_time_tracker.f")) << name;
  // The hyphens have become underscores, and 16 characters that depend on the folder follow the
  // "f".
  EXPECT_EQ(name.size(), std::string("example.quorvane.kelbo_time_tracker.f").size() + 16);
  EXPECT_EQ(name, instanceBusName("example.quorvane.kelbo-time-tracker", "/home/a/data"));
  EXPECT_NE(name, instanceBusName("example.quorvane.kelbo-time-tracker", "/home/b/data"));
  // An element of a bus name must not begin with a digit, hence the underscore in front.
  EXPECT_TRUE(instanceBusName("9to5.app", "/x").starts_with("_9to5.app.f"));
}

}  // namespace
}  // namespace kelbo
