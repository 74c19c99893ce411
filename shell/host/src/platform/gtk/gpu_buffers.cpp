#include "platform/gtk/gpu_buffers.h"

namespace kelbo::gtk {

namespace {

constexpr const char* noSharedBuffers = "WEBKIT_DISABLE_DMABUF_RENDERER";

// Whether this process set the variable (and not the user).
bool setHere = false;

}  // namespace

void drawWithoutSharedBuffers() {
  if (g_getenv(noSharedBuffers)) return;
  setHere = g_setenv(noSharedBuffers, "1", FALSE);
}

void clearOwnDrawingSetting(GAppLaunchContext* launch) {
  if (setHere) g_app_launch_context_unsetenv(launch, noSharedBuffers);
}

}  // namespace kelbo::gtk
