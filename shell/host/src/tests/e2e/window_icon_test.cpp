// The window's icon as task switchers and docks read it: from the X display, not from GTK.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "platform/gtk/window_icon.h"
#include "test_shell.h"

// Last: Xlib defines macros such as None and Bool that the headers above use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kelbo {
namespace {

struct IconImage {
  unsigned long width, height;
  bool drawn;  // some pixel is not fully transparent
  bool operator==(const IconImage&) const = default;
};

void PrintTo(const IconImage& image, std::ostream* out) {
  *out << image.width << "x" << image.height << (image.drawn ? "" : " (blank)");
}

// The images of the window's _NET_WM_ICON, read over a connection of its own as xprop reads them:
// one after the other, each its width, its height and a pixel of 32 bits (in a long) per point.
std::vector<IconImage> netWmIcon(unsigned long window) {
  const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) throw std::runtime_error("no X display");
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display.get(), window, XInternAtom(display.get(), "_NET_WM_ICON", False), 0,
                     1L << 24, False, XA_CARDINAL, &type, &format, &count, &left, &data);
  const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
  std::vector<IconImage> images;
  if (type != XA_CARDINAL || format != 32) return images;
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  for (unsigned long at = 0; at + 2 <= count;) {
    IconImage image{values[at], values[at + 1], false};
    at += 2;
    const unsigned long end = std::min(count, at + image.width * image.height);
    for (; at < end; ++at) image.drawn = image.drawn || (values[at] >> 24) != 0;
    images.push_back(image);
  }
  return images;
}

TEST(WindowIcon, TheWindowCarriesItsIconInEverySizeOfTheList) {
  TestShell shell;
  testkit::PageDriver page = shell.openMainWindow();
  page.waitFor(trackerShown);
  std::vector<IconImage> expected;
  for (const int size : gtk::windowIconSizes)
    expected.push_back({static_cast<unsigned long>(size), static_cast<unsigned long>(size), true});
  EXPECT_EQ(netWmIcon(page.xWindow()), expected);
}

}  // namespace
}  // namespace kelbo
