#include <gio/gio.h>

#include <string>

#include "core/host_environment.h"
#include "platform/gtk/graphics_probe.h"

namespace kelbo {

namespace {

std::optional<Error> launchDefaultHandler(const std::string& address) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) return std::nullopt;
  Error failure{error->message};
  g_error_free(error);
  return failure;
}

std::string inFolder(const char* folder, const std::string& name) {
  char* path = g_build_filename(folder, name.c_str(), nullptr);
  std::string result(path);
  g_free(path);
  return result;
}

}  // namespace

HostEnvironment machineHostEnvironment(const ProductInfo& product) {
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return HostEnvironment{
      .dataDirectory = inFolder(g_get_user_data_dir(), product.identifier),
      .downloadDirectory = downloads ? downloads : g_get_home_dir(),
      .webRuntimeDirectory = KELBO_WEBKIT_RUNTIME_DIRECTORY,
      .openWithSystem = launchDefaultHandler,
      .hardwareAcceleration = gtk::machineHardwareAcceleration(),
      .extraScripts = {},
  };
}

}  // namespace kelbo
