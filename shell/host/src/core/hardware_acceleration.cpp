#include "core/hardware_acceleration.h"

#include <algorithm>
#include <array>

#include "core/ascii_case.h"

namespace kelbo {

namespace {

// Render nodes that only share buffers: Mesa renders on the processor behind them.
constexpr std::array nonRenderingDrivers{"vgem", "vkms", "udl", "evdi"};

// Mesa's processor rasterisers as they name themselves; the generic words catch other stacks.
constexpr std::array softwareRendererNames{
    "llvmpipe", "softpipe", "swrast", "lavapipe", "software rasterizer", "software renderer"};

bool canRender(const std::string& driver) {
  return !driver.empty() && std::ranges::none_of(nonRenderingDrivers, [&](std::string_view name) {
    return driver == name;
  });
}

}  // namespace

bool isSoftwareRenderer(std::string_view renderer) {
  const std::string lower = asciiLowerCase(renderer);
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
