/*
 * Moves the work to the heap and hands it to GLib's default main context, which runs it once and
 * then deletes it.
 */
#include "platform/gtk/main_thread.h"

#include <glib.h>

#include <memory>
#include <utility>

namespace kelbo::gtk {

void onMainThread(std::function<void()> work) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace kelbo::gtk
