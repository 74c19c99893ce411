// Watches the top left of the X screen, where a window lands under a display without a window
// manager, to tell when a page's pixels are on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelbo::bench {

// Every fourth pixel of every fourth line, as 0xRRGGBB.
using Grid = std::vector<std::uint32_t>;

struct Capture {
  long long epochMs;  // when the screen was asked for
  Grid grid;
};

class ScreenWatch {
 public:
  ScreenWatch(int width, int height);
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  Capture capture();

 private:
  struct X;
  std::unique_ptr<X> x_;
};

// Whether the capture shows the time tracker: its background colour (#181818) is the most common
// one, and at least 2 % of the samples differ both from it and from `before` (the screen before
// the program started). So a window's plain background, white or dark, does not count, nor does a
// page whose background is drawn and nothing on it yet.
bool showsPage(const Grid& before, const Grid& capture);

// A rectangle of the watched part of the screen, in pixels, right and bottom excluded.
struct Area {
  int left, top, right, bottom;
};

// Whether any sample inside `area` differs between two captures of a watch `width` pixels wide.
bool differsIn(const Grid& before, const Grid& capture, int width, const Area& area);

}  // namespace kelbo::bench
