// What the user is told when a window closes before the page's last document reached the disk.
#pragma once

#include <cstdint>
#include <string>

namespace kelbo {

// What the file system says about the folder of the local storage database.
struct StoreRoom {
  std::string folder;
  bool writable = true;
  std::uintmax_t freeBytes = 0;
  // Room the document needs there: its text as the engine stores it, with the database's own pages.
  std::uintmax_t neededBytes = 0;
};

// Why the last document is not on the disk, as a sentence.
std::string unstoredReason(const StoreRoom& room, unsigned waitedSeconds);

// The close box's question: keep the window open (the default) or close it all the same.
struct UnsavedCloseQuestion {
  std::string heading;
  std::string text;
  std::string keepOpen;
  std::string closeAnyway;
};
UnsavedCloseQuestion unsavedCloseQuestion(const std::string& reason);

// The line on standard error when a signal ends the program with changes not on the disk.
std::string unsavedExitLine(std::string_view productName, const std::string& reason);

}  // namespace kelbo
