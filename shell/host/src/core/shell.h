// The desktop shell: an application with windows that show the served files in a web view.
// Declared here without any toolkit; the platform folder implements it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "core/error.h"
#include "core/host_environment.h"
#include "core/page_command.h"
#include "core/window_settings.h"
#include "kelbo/manifest.h"

namespace kelbo {

class Application;

// Called once when the event loop has started; an error ends the process.
using SetupHook = std::function<std::optional<Error>(Application& app)>;

// What the builder collected; nothing of it acts before the application is built.
struct ShellOptions {
  bool openUrlRegistered = false;
  InvokeHandler invokeHandler;
  SetupHook setupHook;
  // A second start on the same data folder brings the running program's window to the front.
  bool handOverToRunning = true;
  // The engine's WebDriver may drive the main window (a test-only start).
  bool automation = false;
};

class ShellBuilder {
 public:
  // The page command open_url, the link handling of every document and Application::openUrl.
  void registerOpenUrl() { options_.openUrlRegistered = true; }
  void setInvokeHandler(InvokeHandler handler) { options_.invokeHandler = std::move(handler); }
  void setSetupHook(SetupHook hook) { options_.setupHook = std::move(hook); }
  // A start that must run on its own (under automation) only says that another one runs.
  void neverHandOver() { options_.handOverToRunning = false; }
  // Lets the engine's WebDriver drive the main window; nothing of it is active otherwise.
  void allowAutomation() { options_.automation = true; }

  // With the default host environment.
  Result<std::unique_ptr<Application>> build(Manifest manifest) &&;
  Result<std::unique_ptr<Application>> build(Manifest manifest, HostEnvironment environment) &&;

 private:
  ShellOptions options_;
};

class Application {
 public:
  struct State;  // defined by the toolkit code

  explicit Application(std::unique_ptr<State> state);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const Manifest& manifest() const;
  // Creates the window and its web view and starts loading `settings.url`.
  std::optional<Error> createWindow(WindowSettings settings);
  // Hands an address to the desktop's default application for it; the result is the caller's to
  // ignore.
  std::optional<Error> openUrl(std::string_view address);
  // Calls the setup hook once the loop runs, then serves the windows until the last has closed.
  // Returns the process's exit status: 1 when a window went with its page's last document not on
  // the disk, else 0.
  int run();

  State& platformState();

 private:
  std::unique_ptr<State> state_;
};

}  // namespace kelbo
