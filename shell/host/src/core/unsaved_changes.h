// What the user is told when a window closes before the page's last document reached the disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/held_document.h"

namespace kelbo {

// What the file system says about the folder of the local storage database.
struct StoreRoom {
  std::string folder;
  bool writable = true;
  std::uintmax_t freeBytes = 0;
  // Room the document needs there: its text as the engine stores it, with the database's own pages.
  std::uintmax_t neededBytes = 0;
};

// Why the last document is not on the disk, as a sentence: local storage took it, but its
// database did not within `waitedSeconds`.
std::string unstoredReason(const StoreRoom& room, unsigned waitedSeconds);
// Local storage did not take it.
std::string refusedReason(LocalStorageRefusal refusal);
// The page did not say what it holds: no answer within `waitedSeconds`, or none that can be read.
std::string silentPageReason(unsigned waitedSeconds);
std::string unclearAnswerReason();

// A question of the close box: `keep` (the default) leaves the window open, `closeAnyway` closes
// it.
struct CloseQuestion {
  std::string heading;
  std::string text;
  std::string keep;
  std::string closeAnyway;
};
// The page's last document is not on the disk, for `reason`.
CloseQuestion unsavedCloseQuestion(const std::string& reason);
// The page has not answered; keeping the window open waits on for it.
CloseQuestion silentPageQuestion();

// The line on standard error when a signal ends the program with changes not on the disk, or with
// a page that did not answer (whose changes may or may not be there).
std::string unsavedExitLine(std::string_view productName, const std::string& reason);
std::string silentPageExitLine(std::string_view productName, unsigned waitedSeconds);

}  // namespace kelbo
