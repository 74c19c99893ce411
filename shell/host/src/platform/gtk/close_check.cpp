#include "platform/gtk/close_check.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>

#include "core/bridge_scripts.h"
#include "core/held_document.h"
#include "core/unsaved_changes.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/main_thread.h"

namespace kelbo::gtk {

namespace {

// Besides the text (UTF-16, two bytes a character), the database writes its own pages and journal.
constexpr std::uintmax_t databaseOverheadBytes = 64 * 1024;

struct PendingCheck {
  StoredDocumentCheck check;
  std::function<void()> answered;
  std::function<void(LastDocument)> done;
};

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

// Whether one read of the database finds the text named `sha256` under the page's key.
bool storedNow(const StoreReading& reading, const std::string& sha256) {
  const auto read = reading.storedDigest(std::string(settings::storageKey));
  const auto* found = std::get_if<std::optional<std::string>>(&read);
  return found && *found == sha256;
}

// Off the main thread: whether the database holds the page's latest text, else why not. A text
// local storage refused can only be there already; one it took is waited for.
LastDocument lookInDatabase(const StoredDocumentCheck& check, const HeldDocument& held) {
  if (held.refused) {
    if (storedNow(check.reading, held.sha256)) return {};
    return {refusedReason(*held.refused), held.sha256};
  }
  if (awaitStoredText(check.reading, std::string(settings::storageKey), held.sha256,
                      [] { return true; }) == StoredVerdict::stored)
    return {};
  const auto waited = std::chrono::duration_cast<std::chrono::seconds>(check.reading.patience);
  return {unstoredReason(roomFor(check.databasePath, held.length),
                         static_cast<unsigned>(waited.count())),
          held.sha256};
}

// Calls the function `body` with `arguments` (names and texts) in the bridge's isolated world of
// the page in `view`; `answered` (may be null) runs with the result.
void callInBridgeWorld(WebKitWebView* view, std::string_view body,
                       std::initializer_list<std::pair<const char*, std::string_view>> arguments,
                       GAsyncReadyCallback answered, gpointer data) {
  GVariantBuilder named;
  g_variant_builder_init(&named, G_VARIANT_TYPE_VARDICT);
  for (const auto& [name, value] : arguments)
    g_variant_builder_add(&named, "{sv}", name, g_variant_new_string(std::string(value).c_str()));
  webkit_web_view_call_async_javascript_function(
      view, body.data(), static_cast<gssize>(body.size()), g_variant_builder_end(&named),
      std::string(bridgeWorldName).c_str(), nullptr, nullptr, answered, data);
}

// The page's answer: a JSON text (see held_document.h). An answer that cannot be had or read
// proves nothing, so it is no reason to close as if all were stored.
void onHeldAnswer(GObject* view, GAsyncResult* result, gpointer data) {
  const std::shared_ptr<PendingCheck> pending(static_cast<PendingCheck*>(data));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  HeldAnswer answer = UnclearAnswer{};
  if (value) {
    if (jsc_value_is_string(value)) {
      char* text = jsc_value_to_string(value);
      answer = readHeldAnswer(text);
      g_free(text);
    }
    g_object_unref(value);
  } else {
    g_error_free(error);
  }
  pending->answered();
  if (std::holds_alternative<NothingHeld>(answer)) return pending->done({});
  if (std::holds_alternative<UnclearAnswer>(answer))
    return pending->done({unclearAnswerReason(), std::nullopt});
  pending->check.spawnBlocking([pending, held = std::get<HeldDocument>(answer)] {
    LastDocument outcome = lookInDatabase(pending->check, held);
    onMainThread([pending, outcome] { pending->done(outcome); });
  });
}

}  // namespace

void checkLastDocumentStored(WebKitWebView* view, const StoredDocumentCheck& check,
                             std::function<void()> answered,
                             std::function<void(LastDocument)> done) {
  auto* pending = new PendingCheck{check, std::move(answered), std::move(done)};
  callInBridgeWorld(
      view, heldDocumentFunction(),
      {{"saveEvent", settings::saveNowEvent}, {"answerEvent", settings::heldDocumentEvent}},
      onHeldAnswer, pending);
}

void lookAgainForLastDocument(const StoredDocumentCheck& check, std::string sha256,
                              std::function<void(bool stored)> done) {
  check.spawnBlocking(
      [reading = check.reading, sha256 = std::move(sha256), done = std::move(done)] {
        const bool stored = storedNow(reading, sha256);
        onMainThread([done, stored] { done(stored); });
      });
}

void callCloseOff(WebKitWebView* view) {
  callInBridgeWorld(view, dispatchEventFunction(), {{"eventName", settings::closeCalledOffEvent}},
                    nullptr, nullptr);
}

}  // namespace kelbo::gtk
