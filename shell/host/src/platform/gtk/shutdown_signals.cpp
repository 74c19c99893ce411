/*
 * Turns termination signals into an orderly close. GLib calls onSignal from the main loop, not
 * inside a signal handler, so closeWindows may do ordinary work.
 */
#include "platform/gtk/shutdown_signals.h"

#include <glib-unix.h>

#include <array>
#include <csignal>
#include <utility>

namespace kelbo::gtk {

namespace {

struct SignalWatch {
  std::function<void()> closeWindows;
  // Shared by the three signals: SIGTERM after SIGINT counts as the second request and ends the
  // process.
  bool closing = false;
};

SignalWatch& watch() {
  static SignalWatch instance;
  return instance;
}

gboolean onSignal(gpointer number) {
  const int signal = GPOINTER_TO_INT(number);
  SignalWatch& current = watch();
  if (current.closing) {
    // Asked twice: the user does not wait for the page any longer.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  current.closing = true;
  current.closeWindows();
  return G_SOURCE_CONTINUE;
}

}  // namespace

void closeWindowsOnSignals(std::function<void()> closeWindows) {
  watch().closeWindows = std::move(closeWindows);
  for (const int signal : std::array{SIGTERM, SIGINT, SIGHUP})
    g_unix_signal_add(signal, onSignal, GINT_TO_POINTER(signal));
}

}  // namespace kelbo::gtk
