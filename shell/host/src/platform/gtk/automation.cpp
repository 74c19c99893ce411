/*
 * Lets WebDriver sessions drive the program's own window. Once automation is allowed on a context,
 * each session that starts is told the product's name and version, and its requests for a web view
 * are answered by a callback.
 */
#include "platform/gtk/automation.h"

#include <string>
#include <utility>

namespace kelbo::gtk {

namespace {

struct AutomationHost {
  ProductInfo product;
  std::function<WebKitWebView*()> mainView;
};

// Asks the callback at each request, so a window made after the session started is still found.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer host) {
  return static_cast<AutomationHost*>(host)->mainView();
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* host = static_cast<AutomationHost*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  const SemanticVersion& version = host->product.version;
  webkit_application_info_set_name(info, host->product.name.c_str());
  webkit_application_info_set_version(info, version.major, version.minor, version.patch);
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference to the info, so the one from its creation is dropped here.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), host);
}

}  // namespace

void allowAutomation(WebKitWebContext* context, const ProductInfo& product,
                     std::function<WebKitWebView*()> mainView) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The host lives as long as the context, which outlives every session.
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(onAutomationStarted),
      new AutomationHost{product, std::move(mainView)},
      [](gpointer host, GClosure*) { delete static_cast<AutomationHost*>(host); }, GConnectFlags{});
}

}  // namespace kelbo::gtk
