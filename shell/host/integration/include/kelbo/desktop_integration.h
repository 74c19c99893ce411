// The desktop integration script, UTF-8, compiled into the program with its build-time values.
#pragma once

#include <cstdint>
#include <span>

namespace kelbo {

std::span<const std::uint8_t> embeddedDesktopIntegrationScript();

}  // namespace kelbo
