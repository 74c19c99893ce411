/*
 * Checks the text form of a colour: three whole numbers and an alpha with three decimals, whatever
 * the number format of the process.
 */
#include "core/css_color.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace kelbo {
namespace {

struct ColorCase {
  Rgba color;
  std::string css;
};

// Alpha is the byte divided by 255: 128 / 255 = 0.50196, written as 0.502.
const ColorCase colorCases[] = {
    {{0x1C, 0x1C, 0x1E, 0xFF}, "rgba(28, 28, 30, 1.000)"},
    {{0, 0, 0, 0}, "rgba(0, 0, 0, 0.000)"},
    {{255, 128, 1, 128}, "rgba(255, 128, 1, 0.502)"},
};

TEST(CssRgba, WritesTheColourWithAPointAsDecimalMark) {
  for (const auto& [color, css] : colorCases) EXPECT_EQ(cssRgba(color), css);
}

// A German number format writes "1,000", which the toolkit rejects as a colour.
TEST(CssRgba, IgnoresAGermanNumberFormat) {
  // Copied into a string because a later setlocale may overwrite the returned text; the locale
  // holds for the whole process and is put back at the end.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8"))
      << "de_DE.UTF-8 is not generated; scripts/install-deps generates it";
  for (const auto& [color, css] : colorCases) EXPECT_EQ(cssRgba(color), css);
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace kelbo
