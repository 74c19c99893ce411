// What a window of the shell is made from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelbo {

struct LogicalSize {
  double width = 0;
  double height = 0;
};

struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0xFF;
};

// Runs at the start of every document, before the document's own scripts.
struct InitScript {
  std::string source;
  bool mainFrameOnly = true;
};

// Takes the address of a navigation; true lets it happen.
using NavigationRule = std::function<bool(std::string_view address)>;

struct WindowSettings {
  std::string label;
  // A served file's path, relative to the local origin's root; "index.html" opens the root itself.
  std::string url;
  std::string title;
  LogicalSize inner_size;
  LogicalSize min_inner_size;
  bool maximized = false;
  Rgba background_color;
  std::vector<InitScript> init_script;
  NavigationRule navigation_rule;
};

}  // namespace kelbo
