// Kelbo Time Tracker: start-up in its fixed order.
#include <optional>
#include <utility>
#include <variant>

#include "app/command_table.h"
#include "app/main_window.h"
#include "app/own_thread.h"
#include "core/host_environment.h"
#include "core/launch_mode.h"
#include "core/shell.h"
#include "core/startup_failure.h"
#include "core/task_runtime.h"
#include "kelbo/manifest.h"

namespace {

// The message for a failed thread start in main spells this size out as 8MiB, so the two have to
// change together.
constexpr std::size_t manifestStackBytes = 8 * 1024 * 1024;

}  // namespace

int main(int argc, char** argv) {
  const kelbo::LaunchMode mode = kelbo::launchModeFrom(argc, argv);
  kelbo::ShellBuilder shell;
  shell.registerOpenUrl();
  // This only hands the hook over; it runs once run() has started the main loop.
  shell.setSetupHook(kelbo::setupMainWindow);
  if (mode.automation) {
    // A test's own program on the data folder its environment names.
    shell.neverHandOver();
    shell.allowAutomation();
  }

  std::optional<kelbo::Manifest> manifest;
  // The lambda fills `manifest` from the other thread through a reference, and the lines below
  // dereference it, so the thread's work has to be complete when this call returns.
  const auto threadError =
      kelbo::runOnOwnThread("manifest creation", manifestStackBytes,
                            [&manifest, files = kelbo::embeddedServedFiles()]() mutable {
                              // Moving `files` out of the capture is what makes the lambda
                              // `mutable`.
                              manifest = kelbo::build_manifest(std::move(files));
                            });
  if (threadError)
    kelbo::abortStartup("unable to create thread with 8MiB stack: " + threadError->text);

  // The order matters from here on: the product is read before `manifest` is moved into build(),
  // and the data folder before `environment` is.
  kelbo::HostEnvironment environment = kelbo::defaultHostEnvironment(manifest->product);
  shell.setInvokeHandler(kelbo::routeCommands(
      kelbo::systemCommands(kelbo::programHubBridge(), environment.dataDirectory),
      kelbo::spawnTask));
  auto app = std::move(shell).build(std::move(*manifest), std::move(environment));
  if (const auto* error = std::get_if<kelbo::Error>(&app))
    kelbo::abortStartup("Kelbo App konnte nicht gestartet werden: " + error->text);
  return std::get<std::unique_ptr<kelbo::Application>>(app)->run();
}
