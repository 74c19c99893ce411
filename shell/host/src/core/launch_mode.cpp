/*
 * Compares each argument after the program's name exactly, letter case included; position and
 * repetition make no difference.
 */
#include "core/launch_mode.h"

#include <string_view>

namespace kelbo {

LaunchMode launchModeFrom(int argc, const char* const* argv) {
  LaunchMode mode;
  for (int index = 1; index < argc; ++index) {
    if (std::string_view(argv[index]) == "--automation") mode.automation = true;
  }
  return mode;
}

}  // namespace kelbo
