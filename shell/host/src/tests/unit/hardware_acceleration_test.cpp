/*
 * Checks the choice between drawing on the graphics card and on the processor.
 * chooseHardwareAcceleration first looks at the names of the render nodes' drivers and calls the
 * probe only if one of them can render. The probe's answer is the GL renderer's name, which is
 * judged as isSoftwareRenderer judges it. In doubt the choice is off.
 */
#include "core/hardware_acceleration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelbo {
namespace {

TEST(HardwareAcceleration, TellsProcessorRasterisersFromGraphicsCards) {
  // The word LLVM alone proves nothing, since the names of real cards carry it too, as the AMD and
  // SVGA3D rows show. Case does not matter: "LLVMPIPE" counts like "llvmpipe".
  const struct {
    std::string renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"SVGA3D; build: RELEASE;  LLVM;", false},
      {"virgl (Mesa Intel(R) Xe Graphics)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(HardwareAcceleration, OnOnlyWhereARenderNodeRendersOnAGraphicsCard) {
  using enum HardwareAcceleration;
  const struct {
    std::vector<std::string> drivers;
    std::optional<std::string> renderer;
    HardwareAcceleration expected;
  } cases[] = {
      {{"i915"}, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", on},
      {{"vgem", "amdgpu"}, "AMD Radeon RX 6600 (navi23)", on},
      // Mesa fell back to the processor, e.g. for want of the card's GL driver.
      {{"i915"}, "llvmpipe (LLVM 15.0.6, 256 bits)", off},
      // No GL context could be made at all.
      {{"nouveau"}, std::nullopt, off},
      {{"nouveau"}, "", off},
  };
  for (const auto& c : cases) {
    // Counted rather than flagged, so that a second call of the costly probe would show.
    int probes = 0;
    const auto choice = chooseHardwareAcceleration(c.drivers, [&] {
      ++probes;
      return c.renderer;
    });
    EXPECT_EQ(choice, c.expected) << c.drivers.back();
    EXPECT_EQ(probes, 1);
  }
}

TEST(HardwareAcceleration, OffWithoutProbingWhereNoRenderNodeCanRender) {
  // One capable driver is enough for a probe, as with vgem beside amdgpu above. Here no list has
  // one, and neither an empty list nor an empty name counts as one.
  const std::vector<std::vector<std::string>> machines{{}, {"vgem"}, {"vkms", "udl"}, {""}};
  for (const auto& drivers : machines) {
    bool probed = false;
    EXPECT_EQ(chooseHardwareAcceleration(drivers,
                                         [&] {
                                           probed = true;
                                           // The probe would name a real card, so off can only
                                           // come from the drivers.
                                           return std::optional<std::string>("Mesa Intel(R) UHD");
                                         }),
              HardwareAcceleration::off);
    EXPECT_FALSE(probed) << "a probe loads a GL driver on the start-up path";
  }
}

}  // namespace
}  // namespace kelbo
