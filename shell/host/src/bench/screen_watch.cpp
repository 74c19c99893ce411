/*
 * Samples the X screen through a shared memory image and compares the samples. The constructor
 * sets up one image and segment that each capture() overwrites, copying the sampled pixels into a
 * grid of its own. showsPage and differsIn then work on two such grids without touching the
 * display. The grids must come from watches of the same size, because samples are matched by
 * index.
 */
#include "screen_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "clock.h"

namespace kelbo::bench {

namespace {

constexpr int step = 4;
constexpr int tolerance = 8;  // per channel, for dithering and text smoothing
constexpr double drawnShare = 0.02;
constexpr std::uint32_t pageBackground = 0x181818;

// Each channel is compared by itself: 0x181818 and 0x201818 are alike (24 and 32 differ by 8),
// while 0x181818 and 0x211818 are not.
bool alike(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        tolerance)
      return false;
  }
  return true;
}

}  // namespace

struct ScreenWatch::X {
  Display* display = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
};

ScreenWatch::ScreenWatch(int width, int height) : x_(std::make_unique<X>()) {
  x_->display = XOpenDisplay(nullptr);
  if (!x_->display || !XShmQueryExtension(x_->display))
    throw std::runtime_error("the screen watch needs an X display with shared memory");
  const int screen = DefaultScreen(x_->display);
  x_->image =
      XShmCreateImage(x_->display, DefaultVisual(x_->display, screen),
                      static_cast<unsigned>(DefaultDepth(x_->display, screen)), ZPixmap, nullptr,
                      &x_->segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // The segment can only be sized now, since bytes_per_line, with its padding, is known once the
  // image exists. The image was therefore created without data and gets its address below.
  x_->segment.shmid = shmget(
      IPC_PRIVATE, static_cast<std::size_t>(x_->image->bytes_per_line) * height, IPC_CREAT | 0600);
  x_->segment.shmaddr = x_->image->data = static_cast<char*>(shmat(x_->segment.shmid, nullptr, 0));
  x_->segment.readOnly = False;
  XShmAttach(x_->display, &x_->segment);
  XSync(x_->display, False);
  // Marked for removal only after XSync has made the server handle the attach. The segment then
  // lives until both sides detach, even if this process dies early.
  shmctl(x_->segment.shmid, IPC_RMID, nullptr);
}

ScreenWatch::~ScreenWatch() {
  XShmDetach(x_->display, &x_->segment);
  XDestroyImage(x_->image);
  shmdt(x_->segment.shmaddr);
  XCloseDisplay(x_->display);
}

Capture ScreenWatch::capture() {
  // The clock is read before the image is fetched, so the time spent copying and sampling is not
  // added to the capture's time.
  Capture capture{epochMs(), {}};
  XShmGetImage(x_->display, DefaultRootWindow(x_->display), x_->image, 0, 0, AllPlanes);
  for (int y = 0; y < x_->image->height; y += step) {
    for (int x = 0; x < x_->image->width; x += step)
      capture.grid.push_back(static_cast<std::uint32_t>(XGetPixel(x_->image, x, y) & 0xFFFFFF));
  }
  return capture;
}

bool showsPage(const Grid& before, const Grid& capture) {
  std::map<std::uint32_t, std::size_t> counts;
  for (std::uint32_t pixel : capture) ++counts[pixel];
  // The most frequent exact colour counts as the background. The capture must hold at least one
  // sample, or there is no maximum to read.
  const std::uint32_t background =
      std::ranges::max_element(counts, {}, [](const auto& count) { return count.second; })->first;
  if (!alike(background, pageBackground)) return false;
  std::size_t drawn = 0;
  for (std::size_t i = 0; i < capture.size(); ++i)
    drawn += !alike(before[i], capture[i]) && !alike(background, capture[i]);
  // A 400 by 200 watch gives 100 * 50 = 5000 samples, so 100 of them must be drawn.
  return static_cast<double>(drawn) >= drawnShare * static_cast<double>(capture.size());
}

bool differsIn(const Grid& before, const Grid& capture, int width, const Area& area) {
  // Rounded up like the loop in capture(): a width of 10 is sampled at 0, 4 and 8, so 3 columns.
  const int columns = (width + step - 1) / step;
  // The first sample at or after a pixel: 5 and 8 both give 2. An area ending at 8 thus leaves out
  // the sample at pixel 8.
  const auto first = [](int pixel) { return (pixel + step - 1) / step; };
  for (int row = first(area.top); row < first(area.bottom); ++row) {
    for (int column = first(area.left); column < first(area.right); ++column) {
      const auto at = static_cast<std::size_t>(row * columns + column);
      // Compared exactly, without the tolerance; at() throws if the area reaches beyond the grid.
      if (before.at(at) != capture.at(at)) return true;
    }
  }
  return false;
}

}  // namespace kelbo::bench
