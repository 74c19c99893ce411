/*
 * Fills the host environment from the machine: folders from the XDG variables and GLib, the opener
 * for addresses, and the result of the graphics probe, which runs during this call.
 */
#include <gio/gio.h>

#include <cstdlib>
#include <string>

#include "core/host_environment.h"
#include "core/xdg_folders.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gpu_buffers.h"
#include "platform/gtk/graphics_probe.h"

namespace kelbo {

namespace {

std::optional<Error> launchDefaultHandler(const std::string& address) {
  const gtk::GObjectPtr<GAppLaunchContext> launch(g_app_launch_context_new());
  // Done before the launch, since the launch reads its settings from this context.
  gtk::clearOwnDrawingSetting(launch.get());
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(address.c_str(), launch.get(), &error)) return std::nullopt;
  Error failure{error->message};
  g_error_free(error);
  return failure;
}

// The product's own folder below the XDG base folder that `variable` names.
std::string productFolder(const char* variable, std::string_view fallback,
                          const ProductInfo& product) {
  const std::string base = xdgBaseFolder(std::getenv(variable), g_get_home_dir(), fallback);
  // Joins with a single separator: "/home/u/.cache" and "app" give "/home/u/.cache/app". The null
  // ends the argument list.
  char* path = g_build_filename(base.c_str(), product.identifier.c_str(), nullptr);
  std::string result(path);
  g_free(path);
  return result;
}

}  // namespace

HostEnvironment machineHostEnvironment(const ProductInfo& product) {
  // Null when no download folder is configured, in which case the home folder is used. GLib owns
  // the string, so it is not freed.
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return HostEnvironment{
      .dataDirectory = productFolder("XDG_DATA_HOME", ".local/share", product),
      .cacheDirectory = productFolder("XDG_CACHE_HOME", ".cache", product),
      .downloadDirectory = downloads ? downloads : g_get_home_dir(),
      .webRuntimeDirectory = KELBO_WEBKIT_RUNTIME_DIRECTORY,
      .openWithSystem = launchDefaultHandler,
      .hardwareAcceleration = gtk::machineHardwareAcceleration(),
      .extraScripts = {},
  };
}

}  // namespace kelbo
