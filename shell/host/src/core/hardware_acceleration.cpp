#include "core/hardware_acceleration.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kelbo {

namespace {

// Render nodes that only share buffers: Mesa renders on the processor behind them.
constexpr std::array nonRenderingDrivers{"vgem", "vkms", "udl", "evdi"};

// Mesa's processor rasterisers as they name themselves; the generic words catch other stacks.
constexpr std::array softwareRendererNames{
    "llvmpipe", "softpipe", "swrast", "lavapipe", "software rasterizer", "software renderer"};

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool canRender(const std::string& driver) {
  return !driver.empty() && std::ranges::none_of(nonRenderingDrivers, [&](std::string_view name) {
    return driver == name;
  });
}

}  // namespace

bool isSoftwareRenderer(std::string_view renderer) {
  const std::string lower = lowered(renderer);
  return std::ranges::any_of(softwareRendererNames, [&](std::string_view name) {
    return lower.find(name) != std::string::npos;
  });
}

HardwareAcceleration chooseHardwareAcceleration(const std::vector<std::string>& renderNodeDrivers,
                                                const ProbeRenderer& probeRenderer) {
  if (std::ranges::none_of(renderNodeDrivers, canRender)) return HardwareAcceleration::off;
  const std::optional<std::string> renderer = probeRenderer();
  if (!renderer || renderer->empty() || isSoftwareRenderer(*renderer))
    return HardwareAcceleration::off;
  return HardwareAcceleration::on;
}

}  // namespace kelbo
