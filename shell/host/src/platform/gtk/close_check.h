// Before a window goes, the page stores what it holds and says what that is, and the shell looks
// for that text in the local storage database: a full disk or a refusing store would otherwise lose
// it without a word. Once it has answered, the page takes no change until the window goes or the
// shell calls the close off.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "core/stored_item_check.h"
#include "core/task_runtime.h"

namespace kelbo::gtk {

struct StoredDocumentCheck {
  StoreReading reading;
  std::string databasePath;
  std::function<void(Task)> spawnBlocking;
};

// What became of the page's latest document.
struct LastDocument {
  // Why it is not on the disk; nothing when it is there, or when the page holds no change of its
  // own (or is not the tracker).
  std::optional<std::string> notStoredBecause;
  // The name of the document the page answered with (see held_document.h), to look for once more;
  // nothing when its answer was unclear.
  std::optional<std::string> sha256;
};

// Has the page in `view` store what it holds, then looks for that in the database. `answered` runs
// once the page has said what it holds, `done` once the database is read; both on the main thread,
// and neither while the page does not answer, which is for the caller to time.
void checkLastDocumentStored(WebKitWebView* view, const StoredDocumentCheck& check,
                             std::function<void()> answered,
                             std::function<void(LastDocument)> done);

// Reads the database once more, off the main thread, for the document named `sha256`; `done` hears
// on the main thread whether it is there now.
void lookAgainForLastDocument(const StoredDocumentCheck& check, std::string sha256,
                              std::function<void(bool stored)> done);

// Tells the page in `view` that the close it answered will not happen, so that it takes changes
// again.
void callCloseOff(WebKitWebView* view);

}  // namespace kelbo::gtk
