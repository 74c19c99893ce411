#include "platform/gtk/gpu_buffers.h"

#include <gtest/gtest.h>

namespace kelbo::gtk {
namespace {

constexpr const char* variable = "WEBKIT_DISABLE_DMABUF_RENDERER";

// The setting is this process's own: WebKitGTK here sees it, a program opened from here does not.
TEST(GpuBuffers, SetForThisProcessButNotPassedOn) {
  g_unsetenv(variable);
  drawWithoutSharedBuffers();
  EXPECT_STREQ(g_getenv(variable), "1");

  GAppLaunchContext* launch = g_app_launch_context_new();
  clearOwnDrawingSetting(launch);
  gchar** environment = g_app_launch_context_get_environment(launch);
  EXPECT_EQ(g_environ_getenv(environment, variable), nullptr);
  EXPECT_NE(g_environ_getenv(environment, "PATH"), nullptr);
  g_strfreev(environment);
  g_object_unref(launch);
}

}  // namespace
}  // namespace kelbo::gtk
