/*
 * Gathers what the choice of hardware acceleration rests on: the kernel driver of the render
 * nodes, read from sysfs, and the GL renderer's name, read through EGL. The renderer probe is
 * passed on as a function, not as a result, so EGL starts only if chooseHardwareAcceleration calls
 * it. The probe opens a display, makes a tiny context current, copies the name and takes it all
 * down again.
 */
#include "platform/gtk/graphics_probe.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kelbo::gtk {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> renderNodeDrivers() {
  std::vector<std::string> drivers;
  std::error_code error;
  for (const auto& node : fs::directory_iterator("/dev/dri", error)) {
    const std::string name = node.path().filename();
    if (!name.starts_with("renderD")) continue;
    // A successful read clears `error`, so one node's failure does not carry over to the next. A
    // link ending in "i915" gives "i915"; an unreadable one still adds an empty entry for its
    // node.
    const fs::path driver = fs::read_symlink("/sys/class/drm/" + name + "/device/driver", error);
    drivers.push_back(error ? "" : driver.filename().string());
  }
  return drivers;
}

EGLDisplay surfacelessDisplay() {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // eglGetProcAddress may return a pointer even for an unsupported function, so the extension
  // string has to agree. That string is null where EGL has no client extensions.
  if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay)
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// A context on a 1 × 1 off-screen surface, the most widely offered way to make one current.
std::optional<std::string> rendererOf(EGLDisplay display) {
  const EGLint configWanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  // eglChooseConfig also succeeds when nothing matches, hence the check of the count.
  if (!eglBindAPI(EGL_OPENGL_ES_API) ||
      !eglChooseConfig(display, configWanted, &config, 1, &found) || found == 0)
    return std::nullopt;
  const EGLint contextWanted[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextWanted);
  const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, size);
  std::optional<std::string> renderer;
  if (context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE &&
      eglMakeCurrent(display, surface, surface, context)) {
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = name;
    // EGL puts off destroying a context or surface that is still current, so both are released
    // first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
  return renderer;
}

std::optional<std::string> probeRenderer() {
  EGLDisplay display = surfacelessDisplay();
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return std::nullopt;
  std::optional<std::string> renderer = rendererOf(display);
  eglTerminate(display);
  return renderer;
}

}  // namespace

HardwareAcceleration machineHardwareAcceleration() {
  return chooseHardwareAcceleration(renderNodeDrivers(), probeRenderer);
}

}  // namespace kelbo::gtk
