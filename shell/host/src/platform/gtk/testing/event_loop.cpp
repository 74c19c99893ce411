#include "platform/gtk/testing/event_loop.h"

#include <glib.h>

namespace kelbo::testkit {

bool runEventLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Wakes the loop now and then, so the deadline is seen even when nothing happens.
  const guint tick = g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool reached = done();
  while (!reached && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    reached = done();
  }
  g_source_remove(tick);
  return reached;
}

void runEventLoopFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  runEventLoopUntil([end] { return std::chrono::steady_clock::now() >= end; },
                    duration + std::chrono::seconds(1));
}

}  // namespace kelbo::testkit
