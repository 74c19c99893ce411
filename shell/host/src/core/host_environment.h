// Where the shell meets the machine: folders, the system's handler for addresses, the web runtime.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/hardware_acceleration.h"
#include "core/window_settings.h"
#include "kelbo/manifest.h"

namespace kelbo {

// Hands an address to the desktop's default application for it; nothing on success.
using OpenWithSystem = std::function<std::optional<Error>(const std::string& address)>;

struct HostEnvironment {
  std::string dataDirectory;   // the web view's data, local storage among it
  std::string cacheDirectory;  // what the web view keeps only to be quicker
  std::string downloadDirectory;
  std::string webRuntimeDirectory;  // where WebKitGTK's helper processes live
  OpenWithSystem openWithSystem;
  // How the web views draw, decided once at start from what the machine offers.
  HardwareAcceleration hardwareAcceleration = HardwareAcceleration::off;
  // Scripts of a measurement build, run after the window's own; the program has none.
  std::vector<InitScript> extraScripts;
};

// The machine's own folders and handler for this product.
HostEnvironment machineHostEnvironment(const ProductInfo& product);

// What ShellBuilder::build(Manifest) runs with; each executable links the one it needs.
HostEnvironment defaultHostEnvironment(const ProductInfo& product);

}  // namespace kelbo
