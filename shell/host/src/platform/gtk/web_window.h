// A toplevel window holding one web view, made from WindowSettings.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/command_dispatch.h"
#include "core/hardware_acceleration.h"
#include "core/web_process_recovery.h"
#include "core/window_settings.h"
#include "kelbo/manifest.h"

namespace kelbo::gtk {

// What every window of an application shares.
struct WebViewParts {
  WebKitWebContext* context;
  const CommandDispatch& dispatch;
  bool linkHandling;
  const std::vector<InitScript>& extraScripts;
  const std::optional<Icon>& icon;
  HardwareAcceleration hardwareAcceleration;
  bool controlledByAutomation;
};

class WebWindow {
 public:
  // Shows the window and starts loading `address`; `onClosed` runs once the window is gone.
  WebWindow(WindowSettings settings, const WebViewParts& parts, const std::string& address,
            std::function<void()> onClosed);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  // What the window's close box does: the page is left (and saves) before the window goes.
  void close() { leavePage(); }
  WebKitWebView* webView() const { return webView_; }

 private:
  static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                     gpointer self);

  void leavePage();
  void destroyWindow();
  void recoverPage();

  WindowSettings settings_;
  GtkWidget* window_;
  WebKitWebView* webView_;
  std::function<void()> onClosed_;
  bool leaving_ = false;
  guint leaveTimeout_ = 0;
  WebProcessRecovery recovery_;
  guint recoverySource_ = 0;
};

}  // namespace kelbo::gtk
