// Getting work back onto the thread that runs the event loop.
#pragma once

#include <functional>

namespace kelbo::gtk {

// Runs `work` on the main thread: at once when called there, else from the event loop.
void onMainThread(std::function<void()> work);

}  // namespace kelbo::gtk
