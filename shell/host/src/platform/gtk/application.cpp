/*
 * Starts the shell on GTK and WebKitGTK and keeps it running until its windows are gone. build()
 * prepares what the windows share, such as the folder claim, the command dispatch and the web
 * context, and packs it into one Application::State. run() then enters the main loop, where the
 * setup hook is called and can add windows through createWindow(). A window that ends takes itself
 * out of the state's window list, and the last one to go quits the loop. The state's `exitStatus`
 * becomes the result of run().
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <utility>
#include <vector>

#include "core/data_folder.h"
#include "core/invoke_key.h"
#include "core/open_url_command.h"
#include "core/startup_failure.h"
#include "core/task_runtime.h"
#include "core/window_address.h"
#include "kelbo/build_settings.h"
#include "platform/gtk/application_state.h"
#include "platform/gtk/automation.h"
#include "platform/gtk/downloads.h"
#include "platform/gtk/gpu_buffers.h"
#include "platform/gtk/local_scheme.h"
#include "platform/gtk/shutdown_signals.h"
#include "platform/gtk/web_runtime.h"
#include "platform/sqlite/local_storage_reading.h"

namespace kelbo {

namespace {

// Without `openUrlRegistered` the table stays empty, so "open_url" is not among the commands the
// dispatch is given.
ShellCommands shellCommandsFor(const ShellOptions& options, const HostEnvironment& environment) {
  ShellCommands commands;
  if (options.openUrlRegistered)
    commands.emplace("open_url", openUrlCommand(environment.openWithSystem));
  return commands;
}

gtk::GObjectPtr<WebKitWebContext> newWebContext(const HostEnvironment& environment) {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", environment.dataDirectory.c_str(), "base-cache-directory",
      environment.cacheDirectory.c_str(), nullptr);
  gtk::GObjectPtr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(data));
  // The context holds a reference of its own to the data manager, so the one from its creation is
  // given back here.
  g_object_unref(data);
  return context;
}

}  // namespace

Result<std::unique_ptr<Application>> ShellBuilder::build(Manifest manifest,
                                                         HostEnvironment environment) && {
  if (environment.hardwareAcceleration == HardwareAcceleration::off)
    gtk::drawWithoutSharedBuffers();
  if (!gtk_init_check(nullptr, nullptr)) {
    // g_getenv returns null for an unset variable, and a std::string cannot be built from null, so
    // the message then shows an empty name.
    const char* display = g_getenv("DISPLAY");
    return Error{std::string("GTK could not be initialised: cannot open display '") +
                 (display ? display : "") + "'"};
  }
  // The page is dark; GTK's own popups and dialogs (select lists, suggestions, file choosers,
  // printing) follow it. Switched before there is a window: switching later restyles and
  // re-allocates a web view that is already painting, which can hold its first frame back by
  // half a second.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  // Before the web view can read or write anything of the user's data.
  auto folderClaim =
      gtk::claimDataFolder(environment.dataDirectory, manifest.product, options_.handOverToRunning);
  // A copy, because the initialisers of the state below run in the order written: `.manifest` has
  // already been moved from when `.dispatch` needs the permissions.
  const PermissionSet permissions = manifest.permissions;
  ShellCommands commands = shellCommandsFor(options_, environment);
  auto context = newWebContext(environment);
  // Reads the data folder while `environment` still holds it; the state below takes it over by
  // move.
  gtk::StoredDocumentCheck storedDocumentCheck{
      .reading = sqlite::localStorageReading(environment.dataDirectory),
      .databasePath = localStorageDatabase(environment.dataDirectory),
      .spawnBlocking = spawnBlocking,
  };
  auto state = std::make_unique<Application::State>(Application::State{
      .folderClaim = std::move(folderClaim),
      .manifest = std::move(manifest),
      .environment = std::move(environment),
      .options = options_,
      .dispatch = CommandDispatch(randomInvokeKey(), permissions, std::move(commands),
                                  options_.invokeHandler),
      .storedDocumentCheck = std::move(storedDocumentCheck),
      .webContext = std::move(context),
      .windows = {},
  });
  // The callback keeps a pointer into the state. That pointer stays good after build() returns,
  // because only the unique_ptr moves into the Application while the state itself stays where it
  // is on the heap.
  state->folderClaim->answerLaterStarts([windows = &state->windows] {
    for (auto& [label, window] : *windows) gtk_window_present(window->window());
  });
  // The scheme has to be known to the context before a web view loads an address that uses it.
  gtk::registerLocalScheme(state->webContext.get(), settings::localScheme, state->manifest.files);
  if (state->options.automation) {
    gtk::allowAutomation(state->webContext.get(), state->manifest.product,
                         [windows = &state->windows]() -> WebKitWebView* {
                           // Null until the setup hook has created a window; after that, the first
                           // entry of the window list.
                           return windows->empty() ? nullptr : windows->begin()->second->webView();
                         });
  }
  gtk::saveDownloadsIn(state->webContext.get(), state->environment.downloadDirectory);
  return std::make_unique<Application>(std::move(state));
}

// The environment is made in a statement of its own because the next one moves `manifest`, and the
// order in which call arguments are evaluated is not fixed.
Result<std::unique_ptr<Application>> ShellBuilder::build(Manifest manifest) && {
  HostEnvironment environment = defaultHostEnvironment(manifest.product);
  return std::move(*this).build(std::move(manifest), std::move(environment));
}

Application::Application(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Windows go first: they refer to the dispatch and the web context.
Application::~Application() { state_->windows.clear(); }

const Manifest& Application::manifest() const { return state_->manifest; }

Application::State& Application::platformState() { return *state_; }

// Without the web runtime no window is made: the user sees a dialog, and the caller gets the error
// to pass on.
std::optional<Error> Application::createWindow(WindowSettings settings) {
  if (auto missing = gtk::findWebRuntime(state_->environment.webRuntimeDirectory)) {
    gtk::showMissingRuntimeDialog(state_->environment.openWithSystem);
    return missing;
  }
  // Label and address are taken out first, since `settings` is moved into the window below. The
  // closing callback carries its own copy of the label to find the entry it has to remove.
  const std::string label = settings.label;
  const std::string address = windowAddress(settings::localOrigin, settings.url);
  const gtk::WebViewParts parts{
      .context = state_->webContext.get(),
      .dispatch = state_->dispatch,
      .linkHandling = state_->options.openUrlRegistered,
      .extraScripts = state_->environment.extraScripts,
      .icon = state_->manifest.windowIcon,
      .hardwareAcceleration = state_->environment.hardwareAcceleration,
      .controlledByAutomation = state_->options.automation,
      .storedDocumentCheck = state_->storedDocumentCheck,
  };
  state_->windows[label] = std::make_unique<gtk::WebWindow>(
      std::move(settings), parts, address, [this, label](bool stored) {
        // Set but not reset here: if one window ends with changes not stored, the program reports
        // 1 even when the windows after it close with everything stored.
        if (!stored) state_->exitStatus = 1;
        state_->windows.erase(label);
        if (state_->windows.empty()) g_main_loop_quit(state_->loop.get());
      });
  return std::nullopt;
}

std::optional<Error> Application::openUrl(std::string_view address) {
  return state_->environment.openWithSystem(std::string(address));
}

int Application::run() {
  gtk::closeWindowsOnSignals([this] {
    // With no window there is no closing callback that could quit the loop, so the signal does it
    // directly.
    if (state_->windows.empty()) g_main_loop_quit(state_->loop.get());
    // A window over a page that has not answered ends at once, which takes it out of the list.
    std::vector<std::string> labels;
    // Closing can erase entries while this runs, which would invalidate an iterator into the
    // window list. So the labels are copied first, and each is looked up again before its window
    // is used.
    for (const auto& [label, window] : state_->windows) labels.push_back(label);
    for (const std::string& label : labels)
      if (const auto window = state_->windows.find(label); window != state_->windows.end())
        window->second->close(gtk::CloseCause::signal);
  });
  // Ahead of anything already waiting when the loop starts, such as a test driver asking for the
  // window that the setup creates.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer self) {
        auto& app = *static_cast<Application*>(self);
        // The setup runs inside the loop, and an error from it ends the start-up, as no caller is
        // left to return it to.
        if (const SetupHook& setup = app.state_->options.setupHook) {
          if (auto error = setup(app)) abortStartup("Failed to setup app: " + error->text);
        }
        // Removes the idle source after its first run; otherwise the setup would be called again
        // and again.
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  // Blocks until the last window's closing callback, or a signal that finds no window, quits the
  // loop.
  g_main_loop_run(state_->loop.get());
  return state_->exitStatus;
}

}  // namespace kelbo
