// Turning the program's icon, a PNG, into the pixels of the window icon.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kelbo/manifest.h"

namespace kelbo {

// Straight RGBA at the picture's own size; nothing when `png` is not a readable PNG.
std::optional<Icon> decodePngIcon(std::span<const std::uint8_t> png);

// The icon compiled into the program (shell/host/icons/icon.png).
std::span<const std::uint8_t> embeddedWindowIconPng();

}  // namespace kelbo
