// Before a window goes, the page stores what it still holds and the shell waits until that text is
// in the local storage database: a full disk would otherwise lose it without a word.
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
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

// What became of the page's last document.
struct LastDocument {
  // False when the page gave no answer in time: it hangs, and stores nothing more.
  bool pageAnswered = true;
  // Why the document the page stored is not in the database; nothing when it is there, or when
  // the page stores none (not the tracker, or a document that cannot be read in its world).
  std::optional<std::string> notStoredBecause;
};

// Has the page in `view` store what it holds, then waits for that text in the database; calls
// `done` once, on the main thread.
void checkLastDocumentStored(WebKitWebView* view, const StoredDocumentCheck& check,
                             std::chrono::milliseconds pageTimeout,
                             std::function<void(LastDocument)> done);

}  // namespace kelbo::gtk
