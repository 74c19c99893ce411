// The program and its data folder: one program per folder, and no start on a folder it cannot use
// or on a damaged database.
// Each case starts the real program; the folder faults are made in a private mount namespace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "kelbo/build_settings.h"
#include "local_storage_file.h"
#include "temp_folder.h"

namespace kelbo {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

constexpr std::string_view identifier = "example.quorvane.kelbo-time-tracker";

// True as soon as `done` is; a condition that holds for a moment only (a window being mapped) is
// not asked a second time.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds timeout = 60s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
}

// Whether the process shows a window (its message dialog, or its main window); GTK keeps a hidden
// one from the start.
bool showsAWindow(pid_t pid) {
  FILE* search = popen(
      ("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null").c_str(), "r");
  char line[64];
  const bool found = search && std::fgets(line, sizeof line, search);
  if (search) pclose(search);
  return found;
}

fs::path storageOf(const fs::path& dataHome) { return dataHome / identifier / "localstorage"; }

// Starts the program on `dataHome` and waits until it runs its page.
void waitUntilRunning(ChildProcess& program, const fs::path& dataHome) {
  ASSERT_TRUE(waitFor([&] { return fs::is_directory(storageOf(dataHome)) || !program.running(); }));
  ASSERT_TRUE(program.running());
}

// Waits for the message the program shows before it ends, closes it (as the end of the session
// would) and returns what the program wrote.
ProcessEnd endAfterItsMessage(ChildProcess& program) {
  EXPECT_TRUE(waitFor([&] { return showsAWindow(program.pid()) || !program.running(); }));
  EXPECT_TRUE(program.running());
  program.terminate();
  return program.wait();
}

// No session bus: the second start says that the first runs and touches nothing.
TEST(SecondStart, WithoutASessionBusSaysThatTheProgramRunsAlready) {
  const TempFolder home;
  const EnvironmentChanges environment{{"XDG_DATA_HOME", home.path().string()},
                                       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}};
  ChildProcess first({KELBO_PROGRAM}, environment);
  waitUntilRunning(first, home.path());

  ChildProcess second({KELBO_PROGRAM}, environment);
  const ProcessEnd end = endAfterItsMessage(second);
  EXPECT_THAT(end.errorOutput, HasSubstr("Kelbo Time Tracker läuft bereits.\n"));
  EXPECT_TRUE(first.running());
}

// A session bus of the test's own.
class SessionBus {
 public:
  SessionBus()
      : daemon_({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + address()}, {}) {
    waitFor([this] { return fs::exists(folder_.path() / "bus"); });
  }
  std::string address() const { return "unix:path=" + (folder_.path() / "bus").string(); }

 private:
  TempFolder folder_;
  ChildProcess daemon_;
};

TEST(SecondStart, OnTheSameFolderHandsOverThroughTheSessionBusAndEnds) {
  const SessionBus bus;
  const TempFolder home, otherHome;
  const EnvironmentChanges environment{{"XDG_DATA_HOME", home.path().string()},
                                       {"DBUS_SESSION_BUS_ADDRESS", bus.address()}};
  ChildProcess first({KELBO_PROGRAM}, environment);
  waitUntilRunning(first, home.path());

  // The same folder, also when named through a symbolic link.
  fs::create_directory_symlink(home.path(), otherHome.path() / "link");
  for (const fs::path& named : {home.path(), otherHome.path() / "link"}) {
    SCOPED_TRACE(named);
    ChildProcess second({KELBO_PROGRAM}, {{"XDG_DATA_HOME", named.string()},
                                          {"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    const ProcessEnd end = second.wait();
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_THAT(end.errorOutput, ::testing::Not(HasSubstr("läuft bereits")));
    EXPECT_TRUE(first.running());
  }

  // A program on another folder is a program of its own.
  ChildProcess other({KELBO_PROGRAM}, {{"XDG_DATA_HOME", otherHome.path().string()},
                                       {"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
  waitUntilRunning(other, otherHome.path());
  EXPECT_TRUE(first.running());
}

// Two starts at the same moment on a fresh folder, twenty times, a few folders at once: one runs,
// the other hands over or says that it runs; neither refuses the folder because of the other.
TEST(SecondStart, AtTheSameMomentOneRunsAndTheOtherGivesWay) {
  const SessionBus bus;
  struct DoubleStart {
    TempFolder home;
    std::vector<std::unique_ptr<ChildProcess>> starts;
  };
  for (int batch = 0; batch < 5; ++batch) {
    std::vector<std::unique_ptr<DoubleStart>> rounds;
    for (int round = 0; round < 4; ++round) {
      auto& started = *rounds.emplace_back(std::make_unique<DoubleStart>());
      const EnvironmentChanges environment{{"XDG_DATA_HOME", started.home.path().string()},
                                           {"DBUS_SESSION_BUS_ADDRESS", bus.address()}};
      for (int i = 0; i < 2; ++i)
        started.starts.push_back(
            std::make_unique<ChildProcess>(std::vector<std::string>{KELBO_PROGRAM}, environment));
    }
    for (std::size_t round = 0; round < rounds.size(); ++round) {
      SCOPED_TRACE("double start " + std::to_string(batch * rounds.size() + round));
      // The one that runs shows its window; the other ends or shows its message.
      const auto& starts = rounds[round]->starts;
      bool handedOver[2];
      for (int i : {0, 1}) {
        ASSERT_TRUE(
            waitFor([&] { return !starts[i]->running() || showsAWindow(starts[i]->pid()); }));
        handedOver[i] = !starts[i]->running();
      }
      int runs = 0;
      for (int i : {0, 1}) {
        starts[i]->terminate();
        const ProcessEnd end = starts[i]->wait();
        EXPECT_THAT(end.errorOutput, ::testing::Not(HasSubstr("kann nicht benutzt werden")));
        if (handedOver[i])
          EXPECT_EQ(end.exitCode, 0);
        else if (end.errorOutput.find("läuft bereits") == std::string::npos)
          ++runs;
      }
      EXPECT_EQ(runs, 1);
    }
  }
}

struct FolderFault {
  std::string name;
  // Run by sh as root in a mount namespace of its own, in the case's folder, before the program
  // starts there on the data home "data"; the data folder is
  // data/example.quorvane.kelbo-time-tracker.
  std::string recipe;
  std::string reason;
  std::string refusedFolder = "";  // below the data folder
};

TEST(FolderFaults, TheProgramSaysWhyAndDoesNotStartThePage) {
  const std::string folder = "data/" + std::string(identifier);
  const FolderFault faults[] = {
      {"read-only folder", "mkdir -p data && mount -t tmpfs -o ro,size=1m tmpfs data",
       "Read-only file system"},
      {"full folder",
       "mkdir -p data && mount -t tmpfs -o size=64k tmpfs data && mkdir -p " + folder +
           " && (dd if=/dev/zero of=data/fill bs=4k 2>/dev/null || true)",
       "No space left on device"},
      {"stored file that cannot be opened for writing",
       "mkdir -p " + folder + "/localstorage && f=" + folder +
           "/localstorage/kelbo_localhost_0.localstorage && echo stored > $f && "
           "mount --bind $f $f && mount -o remount,bind,ro $f $f",
       "kelbo_localhost_0.localstorage kann nicht geöffnet werden: Read-only file system"},
      {"data folder that is a file", "mkdir -p data && echo data > " + folder,
       "Der Pfad ist eine Datei, kein Ordner."},
      {"read-only localstorage folder",
       "mkdir -p " + folder + "/localstorage && mount -t tmpfs -o ro,size=1m tmpfs " + folder +
           "/localstorage",
       "In den Ordner kann nicht geschrieben werden: Read-only file system", "/localstorage"},
  };
  for (const FolderFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    const TempFolder root;
    ChildProcess program({"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                          "set -e; " + fault.recipe + "; exec " KELBO_PROGRAM},
                         {{"XDG_DATA_HOME", (root.path() / "data").string()},
                          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}},
                         root.path().string());
    const ProcessEnd end = endAfterItsMessage(program);
    EXPECT_THAT(end.errorOutput, HasSubstr("Der Datenordner " + (root.path() / folder).string() +
                                           fault.refusedFolder + " kann nicht benutzt werden."));
    EXPECT_THAT(end.errorOutput, HasSubstr(fault.reason));
    // The page never ran: nothing was stored beside what the recipe made.
    EXPECT_FALSE(
        fs::exists(root.path() / folder / "localstorage" / "kelbo_localhost_0.localstorage-wal"));
  }
}

// A damaged database would be replaced by an empty one when the web view opens it, and a document
// the page cannot read set aside where nothing offers it: the start stops first, with the database
// and the files beside it as they were.
TEST(StoredDatabase, ADamagedOneStopsTheStartAndIsKeptByteForByte) {
  for (const StoreDamage& damage : storeDamages()) {
    SCOPED_TRACE(damage.name);
    const TempFolder home;
    fs::create_directories(storageOf(home.path()));
    const fs::path file = storageOf(home.path()) / "kelbo_localhost_0.localstorage";
    writeLocalStorage(file, {{std::string(settings::storageKey), documentOfSize(100'000)}},
                      damage.inWal);
    damage.apply(file);
    const auto before = filesIn(storageOf(home.path()));
    ChildProcess program({KELBO_PROGRAM}, {{"XDG_DATA_HOME", home.path().string()},
                                           {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}});
    const ProcessEnd end = endAfterItsMessage(program);
    EXPECT_THAT(end.errorOutput,
                HasSubstr("Die Datenbank " + file.string() + " ist beschädigt (" + damage.detail));
    EXPECT_EQ(filesIn(storageOf(home.path())), before);
  }
}

}  // namespace
}  // namespace kelbo
