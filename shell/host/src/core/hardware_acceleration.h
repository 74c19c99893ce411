// Whether the web view composites its pages on a graphics card or paints them on the processor.
// Compositing through a software rasteriser costs start-up time, memory and idle processor time
// and gains nothing, so it is chosen only where a real graphics card renders.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelbo {

enum class HardwareAcceleration { on, off };

// The name OpenGL gives its renderer ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa Intel(R) UHD …");
// nothing when no GL context could be made.
using ProbeRenderer = std::function<std::optional<std::string>()>;

// True when the renderer is one of the rasterisers that run on the processor.
bool isSoftwareRenderer(std::string_view renderer);

// `renderNodeDrivers`: the kernel driver behind each render node of the machine
// (/dev/dri/renderD*). The renderer is probed only when one of them can render, since a probe loads
// a GL driver.
HardwareAcceleration chooseHardwareAcceleration(const std::vector<std::string>& renderNodeDrivers,
                                                const ProbeRenderer& probeRenderer);

}  // namespace kelbo
