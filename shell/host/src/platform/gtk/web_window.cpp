#include "platform/gtk/web_window.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "core/css_color.h"
#include "core/unsaved_changes.h"
#include "platform/gtk/command_bridge.h"
#include "platform/gtk/error_dialog.h"
#include "platform/gtk/option_menu.h"
#include "platform/gtk/printing.h"
#include "platform/gtk/window_icon.h"

namespace kelbo::gtk {

namespace {

// How long a closed window waits at most for its page to be left, should the page hang.
constexpr guint leaveTimeoutMs = 2000;
// How long a closing window waits for its page to say what it holds before it tells that the page
// does not answer; and, when the user chose to wait on, before it asks again.
constexpr guint pageAnswerMs = 2000;
constexpr guint waitedOnMs = 10000;

int logicalPixels(double size) { return static_cast<int>(std::lround(size)); }

GdkRGBA toGdk(const Rgba& color) {
  return {color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0};
}

void paintBackground(GtkWidget* window, const Rgba& color) {
  GtkCssProvider* css = gtk_css_provider_new();
  const std::string rule = "window { background-color: " + cssRgba(color) + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

const char* requestedAddress(WebKitNavigationAction* action) {
  return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

void shapeWindow(GtkWindow* window, const WindowSettings& settings,
                 const std::optional<Icon>& icon) {
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, logicalPixels(settings.inner_size.width),
                              logicalPixels(settings.inner_size.height));
  GdkGeometry minimum{};
  minimum.min_width = logicalPixels(settings.min_inner_size.width);
  minimum.min_height = logicalPixels(settings.min_inner_size.height);
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  paintBackground(GTK_WIDGET(window), settings.background_color);
  if (icon) setWindowIcon(window, *icon);
  if (settings.maximized) gtk_window_maximize(window);
}

// Returns a reference of the caller's own, besides the one the window will take.
WebKitWebView* newWebView(const WindowSettings& settings, const WebViewParts& parts) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  auto* view = WEBKIT_WEB_VIEW(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", parts.context, "user-content-manager",
                   content, "is-controlled-by-automation", parts.controlledByAutomation, nullptr)));
  // The shell's own scripts go in first, so they run before the window's.
  installCommandBridge(content, view, settings.label, parts.dispatch, parts.linkHandling);
  for (const InitScript& script : settings.init_script)
    addUserScript(content, script.source, script.mainFrameOnly);
  for (const InitScript& script : parts.extraScripts)
    addUserScript(content, script.source, script.mainFrameOnly);
  g_object_unref(content);
  webkit_settings_set_hardware_acceleration_policy(
      webkit_web_view_get_settings(view), parts.hardwareAcceleration == HardwareAcceleration::on
                                              ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                              : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  const GdkRGBA background = toGdk(settings.background_color);
  webkit_web_view_set_background_color(view, &background);
  // Paper stays white: pages drawn dark on screen print as dark text on white, as in browsers
  // whose print dialog leaves backgrounds off.
  webkit_settings_set_print_backgrounds(webkit_web_view_get_settings(view), FALSE);
  printOnA4(view);
  showOwnOptionMenus(view);
  return view;
}

}  // namespace

WebWindow::WebWindow(WindowSettings settings, const WebViewParts& parts, const std::string& address,
                     std::function<void(bool lastDocumentStored)> onClosed)
    : settings_(std::move(settings)),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      webView_(newWebView(settings_, parts)),
      storedDocumentCheck_(parts.storedDocumentCheck),
      onClosed_(std::move(onClosed)) {
  shapeWindow(GTK_WINDOW(window_), settings_, parts.icon);
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
  g_signal_connect(webView_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(webView_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(webView_, "create", G_CALLBACK(onCreate), this);
  g_signal_connect(webView_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(webView_));
  gtk_widget_show_all(window_);
  webkit_web_view_load_uri(webView_, address.c_str());
}

WebWindow::~WebWindow() {
  *alive_ = false;
  if (question_) gtk_widget_destroy(question_);
  if (pageAnswerTimeout_) g_source_remove(pageAnswerTimeout_);
  if (leaveTimeout_) g_source_remove(leaveTimeout_);
  if (recoverySource_) g_source_remove(recoverySource_);
  g_signal_handlers_disconnect_by_data(webView_, this);
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
  g_object_unref(webView_);
}

gboolean WebWindow::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<WebWindow*>(self)->close(CloseCause::closeBox);
  return TRUE;
}

// The window stays in sight until the last document is on the disk: the user must not take a close
// for stored work before it is.
void WebWindow::close(CloseCause cause) {
  if (leaving_ || lookingAgain_) return;
  if (question_ && cause == CloseCause::closeBox) return gtk_window_present(GTK_WINDOW(question_));
  if (closing_) {
    // A signal cannot wait for an answer the page has already failed to give.
    if (cause == CloseCause::signal) {
      closing_ = cause;
      if (pageSilent_) closeOverSilentPage();
    } else if (pageSilent_) {
      // Waiting on for a silent page: the close box asks again at once.
      if (pageAnswerTimeout_) g_source_remove(std::exchange(pageAnswerTimeout_, 0));
      onPageSilent();
    }
    return;
  }
  // The user was asked whether to lose the changes; a signal ends the asking as it ends a close.
  dropQuestion();
  closing_ = cause;
  pageSilent_ = false;
  askedAt_ = std::chrono::steady_clock::now();
  awaitPageAnswer(pageAnswerMs);
  // One check at a time: the next starts only after this one is done. Once the window goes, what
  // the check still finds changes nothing: ending the page's process ends the call with an error.
  checkLastDocumentStored(
      webView_, storedDocumentCheck_,
      [this, alive = alive_] {
        if (*alive && !leaving_) onPageAnswered();
      },
      [this, alive = alive_](const LastDocument& last) {
        if (*alive && !leaving_) onLastDocumentChecked(last);
      });
}

void WebWindow::awaitPageAnswer(guint milliseconds) {
  pageAnswerTimeout_ = g_timeout_add(
      milliseconds,
      [](gpointer data) {
        auto* self = static_cast<WebWindow*>(data);
        self->pageAnswerTimeout_ = 0;
        self->onPageSilent();
        return G_SOURCE_REMOVE;
      },
      this);
}

void WebWindow::onPageAnswered() {
  if (pageAnswerTimeout_) g_source_remove(std::exchange(pageAnswerTimeout_, 0));
  pageSilent_ = false;
  // The question about the silent page has been answered by the page itself.
  dropQuestion();
}

// No answer proves nothing: the page may hang over changes it never stored.
void WebWindow::onPageSilent() {
  pageSilent_ = true;
  if (closing_ == CloseCause::signal) return closeOverSilentPage();
  ask(
      silentPageQuestion(),
      [this] {
        lastDocumentStored_ = false;
        endHungPage();
      },
      // Waiting on: the question comes again while the page still does not answer.
      [this] { awaitPageAnswer(waitedOnMs); });
}

void WebWindow::closeOverSilentPage() {
  dropQuestion();
  const auto waited =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - askedAt_);
  std::fprintf(stderr, "%s\n",
               silentPageExitLine(settings_.title, static_cast<unsigned>(waited.count())).c_str());
  lastDocumentStored_ = false;
  endHungPage();
}

void WebWindow::onLastDocumentChecked(const LastDocument& last) {
  const CloseCause cause = *std::exchange(closing_, std::nullopt);
  if (!last.notStoredBecause) return leavePage();
  if (cause == CloseCause::closeBox)
    return ask(
        unsavedCloseQuestion(*last.notStoredBecause),
        [this, sha256 = last.sha256] { closeUnstored(sha256); },
        // Kept open: the page takes changes again.
        [this] { callCloseOff(webView_); });
  std::fprintf(stderr, "%s\n", unsavedExitLine(settings_.title, *last.notStoredBecause).c_str());
  lastDocumentStored_ = false;
  leavePage();
}

// The page may have brought its document to the disk while the question was open: it goes on
// writing it again until it is there.
void WebWindow::closeUnstored(const std::optional<std::string>& sha256) {
  if (!sha256) {
    lastDocumentStored_ = false;
    return leavePage();
  }
  lookingAgain_ = true;
  lookAgainForLastDocument(storedDocumentCheck_, *sha256, [this, alive = alive_](bool stored) {
    if (!*alive) return;
    lookingAgain_ = false;
    lastDocumentStored_ = stored;
    leavePage();
  });
}

void WebWindow::ask(const CloseQuestion& question, std::function<void()> closeAnyway,
                    std::function<void()> keep) {
  dropQuestion();
  answers_ = {std::move(closeAnyway), std::move(keep)};
  question_ = gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                     GTK_BUTTONS_NONE, "%s", question.heading.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question_), "%s",
                                           question.text.c_str());
  gtk_window_set_title(GTK_WINDOW(question_), settings_.title.c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(question_), question.closeAnyway.c_str(), GTK_RESPONSE_ACCEPT,
                         question.keep.c_str(), GTK_RESPONSE_CANCEL, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(question_), GTK_RESPONSE_CANCEL);
  g_signal_connect(question_, "response", G_CALLBACK(+[](GtkDialog*, int response, gpointer self) {
                     auto* window = static_cast<WebWindow*>(self);
                     const Answers answers = std::move(window->answers_);
                     window->dropQuestion();
                     if (response == GTK_RESPONSE_ACCEPT)
                       answers.closeAnyway();
                     else if (answers.keep)
                       answers.keep();
                   }),
                   this);
  gtk_window_present(GTK_WINDOW(window_));
  gtk_widget_show(question_);
}

void WebWindow::dropQuestion() {
  answers_ = {};
  if (question_) gtk_widget_destroy(std::exchange(question_, nullptr));
}

// The page saves its last change when it is left (its pagehide event), which a destroyed web view
// never delivers: so the window goes out of sight at once, the page is left for a blank one, and
// only then is the window destroyed.
void WebWindow::leavePage() {
  if (leaving_) return;
  leaving_ = true;
  gtk_widget_hide(window_);
  leaveTimeout_ = g_timeout_add(
      leaveTimeoutMs,
      [](gpointer data) {
        auto* self = static_cast<WebWindow*>(data);
        self->leaveTimeout_ = 0;
        self->endHungPage();
        return G_SOURCE_REMOVE;
      },
      this);
  webkit_web_view_load_uri(webView_, "about:blank");
}

void WebWindow::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Committing the blank page has unloaded the old one.
  auto* window = static_cast<WebWindow*>(self);
  if (window->leaving_ && event == WEBKIT_LOAD_COMMITTED) window->destroyWindow();
  if (event == WEBKIT_LOAD_FINISHED) window->recovery_.onLoaded(WebProcessRecovery::Clock::now());
}

// The page hangs: its process is ended with the window instead of lingering.
void WebWindow::endHungPage() {
  leaving_ = true;
  webkit_web_view_terminate_web_process(webView_);
  destroyWindow();
}

void WebWindow::destroyWindow() { gtk_widget_destroy(window_); }

void WebWindow::onDestroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  window->window_ = nullptr;
  // Deletes the window object, so the callback is taken out of it first.
  const auto closed = std::move(window->onClosed_);
  closed(window->lastDocumentStored_);
}

// WebKitGTK does not say whether a navigation is the main frame's, so frames are put to the rule
// too.
gboolean WebWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const bool allowed =
      static_cast<WebWindow*>(self)->settings_.navigation_rule(requestedAddress(action));
  // A new window is never opened; the rule has sent an outside address on already.
  if (allowed && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// window.open arrives here without a policy decision; refusing makes it return null.
GtkWidget* WebWindow::onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
  static_cast<WebWindow*>(self)->settings_.navigation_rule(requestedAddress(action));
  return nullptr;
}

// A dead page process leaves the view frozen on its last frame. Loading the page again starts a new
// one, and the page reads the stored document afresh.
void WebWindow::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                       gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  // The window ends the process itself only when it goes.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || window->leaving_ || window->recoverySource_)
    return;
  // Acts once the view has finished telling of the death: the view may go with the window.
  window->recoverySource_ = g_idle_add(
      [](gpointer data) {
        auto* self = static_cast<WebWindow*>(data);
        self->recoverySource_ = 0;
        self->recoverPage();
        return G_SOURCE_REMOVE;
      },
      window);
}

void WebWindow::recoverPage() {
  if (recovery_.onDeath(WebProcessRecovery::Clock::now()) == PageRecovery::reload) {
    webkit_web_view_reload(webView_);
    return;
  }
  gtk_widget_hide(window_);
  showErrorDialog(settings_.title,
                  "Die Seite ist kurz hintereinander zweimal abgestürzt. Das Fenster wird "
                  "geschlossen; was zuletzt gespeichert wurde, bleibt erhalten.");
  destroyWindow();
}

}  // namespace kelbo::gtk
