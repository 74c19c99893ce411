/*
 * Joins the channels into one CSS value, with alpha divided by 255.
 */
#include "core/css_color.h"

#include <charconv>
#include <system_error>

namespace kelbo {

std::string cssRgba(const Rgba& color) {
  // std::to_chars ignores the locale, unlike printf.
  char alpha[16];
  // Alpha 128 gives "0.502"; to_chars writes no terminating zero, so written.ptr marks the end.
  const auto written =
      std::to_chars(alpha, alpha + sizeof alpha, color.alpha / 255.0, std::chars_format::fixed, 3);
  return "rgba(" + std::to_string(color.red) + ", " + std::to_string(color.green) + ", " +
         std::to_string(color.blue) + ", " + std::string(alpha, written.ptr) + ")";
}

}  // namespace kelbo
