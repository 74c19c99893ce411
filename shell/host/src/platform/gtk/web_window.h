// A toplevel window holding one web view, made from WindowSettings.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/command_dispatch.h"
#include "core/hardware_acceleration.h"
#include "core/unsaved_changes.h"
#include "core/web_process_recovery.h"
#include "core/window_settings.h"
#include "kelbo/manifest.h"
#include "platform/gtk/close_check.h"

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
  const StoredDocumentCheck& storedDocumentCheck;
};

// Who asks a window to close: the user with its close box, or a signal, which cannot wait for an
// answer.
enum class CloseCause { closeBox, signal };

class WebWindow {
 public:
  // Shows the window and starts loading `address`; `onClosed` runs once the window is gone, told
  // whether the page's last document was on the disk then.
  WebWindow(WindowSettings settings, const WebViewParts& parts, const std::string& address,
            std::function<void(bool lastDocumentStored)> onClosed);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  // The page stores what it holds, and once that is on the disk, the page is left and the window
  // goes. When it does not get there, or the page does not answer, the close box asks whether to
  // close all the same, while a signal closes with one line on standard error.
  void close(CloseCause cause);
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

  void awaitPageAnswer(guint milliseconds);
  void onPageAnswered();
  void onPageSilent();
  void closeOverSilentPage();
  void onLastDocumentChecked(const LastDocument& last);
  void closeUnstored(const std::optional<std::string>& sha256);
  // Shows `question`; its answer runs `closeAnyway`, or `keep` when there is one.
  void ask(const CloseQuestion& question, std::function<void()> closeAnyway,
           std::function<void()> keep = {});
  void dropQuestion();
  void leavePage();
  void endHungPage();
  void destroyWindow();
  void recoverPage();

  WindowSettings settings_;
  GtkWidget* window_;
  WebKitWebView* webView_;
  const StoredDocumentCheck& storedDocumentCheck_;
  std::function<void(bool lastDocumentStored)> onClosed_;
  // Set while the last document is checked; a later signal makes the cause a signal.
  std::optional<CloseCause> closing_;
  // When the page was asked what it holds.
  std::chrono::steady_clock::time_point askedAt_;
  // The user closes over a document not stored when asked, and the database is read once more.
  bool lookingAgain_ = false;
  // Runs while the page has not said what it holds.
  guint pageAnswerTimeout_ = 0;
  bool pageSilent_ = false;
  GtkWidget* question_ = nullptr;
  struct Answers {
    std::function<void()> closeAnyway;
    std::function<void()> keep;
  } answers_;
  bool lastDocumentStored_ = true;
  // Cleared when the window object goes, for a check that ends after it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool leaving_ = false;
  guint leaveTimeout_ = 0;
  WebProcessRecovery recovery_;
  guint recoverySource_ = 0;
};

}  // namespace kelbo::gtk
