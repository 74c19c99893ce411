/*
 * Finds and unmaps windows by process id and fakes pointer input. Each public call opens its own
 * display connection and closes it on return, which also sends the requests still buffered in
 * Xlib, so none of them flushes by hand.
 */
#include "x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace kelbo::bench {

namespace {

using DisplayPtr = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

DisplayPtr openDisplay() {
  DisplayPtr display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) throw std::runtime_error("no X display");
  return display;
}

// Gives -1 when the property is missing or has another form, which matches no real process id.
long windowPid(Display* display, Window window, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  // Asks for a single 32-bit item. Xlib hands format 32 data over as an array of long, even where
  // long has 64 bits, hence the cast below.
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

}  // namespace

int hideWindowsOf(const std::vector<pid_t>& processes) {
  const DisplayPtr open = openDisplay();
  Display* display = open.get();
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int hidden = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // The call returns 0 on failure. Windows that are not viewable are passed over, so they do not
    // add to the count.
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    if (std::ranges::find(processes, windowPid(display, children[i], pidAtom)) == processes.end())
      continue;
    XUnmapWindow(display, children[i]);
    ++hidden;
  }
  if (children) XFree(children);
  return hidden;
}

void movePointerTo(int x, int y) {
  const DisplayPtr display = openDisplay();
  XTestFakeMotionEvent(display.get(), DefaultScreen(display.get()), x, y, CurrentTime);
}

void clickAt(int x, int y) {
  const DisplayPtr display = openDisplay();
  // Button events carry no position, so the pointer has to move first. The last argument is a
  // delay, and CurrentTime is 0, so nothing waits.
  XTestFakeMotionEvent(display.get(), DefaultScreen(display.get()), x, y, CurrentTime);
  XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
  XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
}

}  // namespace kelbo::bench
