// A colour as CSS text for the toolkit's style sheets.
#pragma once

#include <string>

#include "core/window_settings.h"

namespace kelbo {

// "rgba(28, 28, 30, 1.000)": the same text under every locale, since CSS reads "1,000" as no
// number at all.
std::string cssRgba(const Rgba& color);

}  // namespace kelbo
