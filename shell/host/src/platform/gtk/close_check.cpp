#include "platform/gtk/close_check.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "core/bridge_scripts.h"
#include "core/unsaved_changes.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/main_thread.h"

namespace kelbo::gtk {

namespace {

// Besides the text (UTF-16, two bytes a character), the database writes its own pages and journal.
constexpr std::uintmax_t databaseOverheadBytes = 64 * 1024;

// Shared by the page's answer and its timeout, whichever comes first; the other finds it done.
struct PendingCheck {
  StoredDocumentCheck check;
  std::function<void(LastDocument)> done;
  guint pageTimeout = 0;
  bool finished = false;

  void finish(LastDocument outcome) {
    if (std::exchange(finished, true)) return;
    if (pageTimeout) g_source_remove(std::exchange(pageTimeout, 0));
    done(std::move(outcome));
  }
};
using PendingHold = std::shared_ptr<PendingCheck>;

StoreRoom roomFor(const std::string& databasePath, std::uintmax_t textLength) {
  StoreRoom room{.folder = std::filesystem::path(databasePath).parent_path().string()};
  room.writable =
      access(room.folder.c_str(), W_OK) == 0 &&
      (access(databasePath.c_str(), F_OK) != 0 || access(databasePath.c_str(), W_OK) == 0);
  struct statvfs space {};
  if (statvfs(room.folder.c_str(), &space) == 0)
    room.freeBytes = static_cast<std::uintmax_t>(space.f_bavail) * space.f_frsize;
  room.neededBytes = 2 * textLength + databaseOverheadBytes;
  return room;
}

// Waits off the main thread for the text with `sha256` to reach the database.
void awaitInDatabase(const PendingHold& pending, std::string sha256, std::uintmax_t textLength) {
  pending->check.spawnBlocking([pending, sha256, textLength] {
    const StoreReading& reading = pending->check.reading;
    LastDocument outcome;
    if (awaitStoredText(reading, std::string(settings::storageKey), sha256, [] { return true; }) !=
        StoredVerdict::stored) {
      const auto waited = std::chrono::duration_cast<std::chrono::seconds>(reading.patience);
      outcome.notStoredBecause = unstoredReason(roomFor(pending->check.databasePath, textLength),
                                                static_cast<unsigned>(waited.count()));
    }
    onMainThread([pending, outcome] { pending->finish(outcome); });
  });
}

// The page's answer: {sha256, length} of the text it stored, or null.
void onStoredNow(GObject* view, GAsyncResult* result, gpointer data) {
  const PendingHold pending = *static_cast<PendingHold*>(data);
  delete static_cast<PendingHold*>(data);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    // The page's world could not run it (no tracker there): nothing of it to wait for.
    g_error_free(error);
    return pending->finish({});
  }
  std::optional<std::string> sha256;
  std::uintmax_t textLength = 0;
  if (jsc_value_is_object(value)) {
    JSCValue* digest = jsc_value_object_get_property(value, "sha256");
    JSCValue* length = jsc_value_object_get_property(value, "length");
    if (jsc_value_is_string(digest)) {
      char* text = jsc_value_to_string(digest);
      sha256 = text;
      g_free(text);
      textLength = static_cast<std::uintmax_t>(jsc_value_to_double(length));
    }
    g_object_unref(digest);
    g_object_unref(length);
  }
  g_object_unref(value);
  if (!sha256 || pending->finished) return pending->finish({});
  // The page answered in time: only the database is waited for now.
  if (pending->pageTimeout) g_source_remove(std::exchange(pending->pageTimeout, 0));
  awaitInDatabase(pending, std::move(*sha256), textLength);
}

}  // namespace

void checkLastDocumentStored(WebKitWebView* view, const StoredDocumentCheck& check,
                             std::chrono::milliseconds pageTimeout,
                             std::function<void(LastDocument)> done) {
  const auto pending = std::make_shared<PendingCheck>(PendingCheck{check, std::move(done)});
  // A page that hangs never answers, and the engine may not give up the call on its own.
  pending->pageTimeout = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(pageTimeout.count()),
      [](gpointer data) {
        const PendingHold& waiting = *static_cast<PendingHold*>(data);
        waiting->pageTimeout = 0;
        waiting->finish({.pageAnswered = false, .notStoredBecause = std::nullopt});
        return G_SOURCE_REMOVE;
      },
      new PendingHold(pending), [](gpointer data) { delete static_cast<PendingHold*>(data); });
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "key",
                        g_variant_new_string(std::string(settings::storageKey).c_str()));
  g_variant_builder_add(&arguments, "{sv}", "saveEvent",
                        g_variant_new_string(std::string(settings::saveNowEvent).c_str()));
  const std::string_view body = storedNowDigestFunction();
  webkit_web_view_call_async_javascript_function(
      view, body.data(), static_cast<gssize>(body.size()), g_variant_builder_end(&arguments),
      std::string(bridgeWorldName).c_str(), nullptr, nullptr, onStoredNow,
      new PendingHold(pending));
}

}  // namespace kelbo::gtk
