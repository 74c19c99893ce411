#include "platform/gtk/testing/page_driver.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/gtk/application_state.h"
#include "platform/gtk/testing/event_loop.h"

namespace kelbo::testkit {

namespace {

struct ScriptOutcome {
  bool finished = false;
  nlohmann::json value;
  std::optional<std::string> error;
};

void takeOutcome(GObject* view, GAsyncResult* result, gpointer data) {
  auto outcome = std::unique_ptr<std::shared_ptr<ScriptOutcome>>(
      static_cast<std::shared_ptr<ScriptOutcome>*>(data));
  auto& out = **outcome;
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (error) {
    out.error = error->message;
    g_error_free(error);
  } else {
    char* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
    out.value = json ? nlohmann::json::parse(json) : nlohmann::json();
    g_free(json);
    g_object_unref(value);
  }
  out.finished = true;
}

gtk::WebWindow& windowOf(Application& app, const std::string& label) {
  auto& windows = app.platformState().windows;
  const auto window = windows.find(label);
  if (window == windows.end()) throw std::runtime_error("no window " + label);
  return *window->second;
}

}  // namespace

PageDriver::PageDriver(Application& app, std::string_view windowLabel)
    : app_(app), label_(windowLabel) {}

nlohmann::json PageDriver::run(std::string_view body) const {
  const std::string script(body);
  auto outcome = std::make_shared<ScriptOutcome>();
  webkit_web_view_call_async_javascript_function(
      windowOf(app_, label_).webView(), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      takeOutcome, new std::shared_ptr<ScriptOutcome>(outcome));
  if (!runEventLoopUntil([&outcome] { return outcome->finished; }))
    throw std::runtime_error("script did not finish: " + script);
  if (outcome->error) throw std::runtime_error(*outcome->error + " in: " + script);
  return outcome->value;
}

void PageDriver::waitFor(std::string_view condition, std::chrono::milliseconds timeout) const {
  const std::string check = "return Boolean(" + std::string(condition) + ")";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!run(check).get<bool>()) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("timed out waiting for " + std::string(condition));
    runEventLoopFor(std::chrono::milliseconds(20));
  }
}

std::shared_ptr<std::vector<std::string>> PageDriver::listenToPage() const {
  using Heard = std::shared_ptr<std::vector<std::string>>;
  auto heard = std::make_shared<std::vector<std::string>>();
  WebKitUserContentManager* content =
      webkit_web_view_get_user_content_manager(windowOf(app_, label_).webView());
  webkit_user_content_manager_register_script_message_handler(content, "kelboTest");
  g_signal_connect_data(
      content, "script-message-received::kelboTest",
      G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
        char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
        (*static_cast<Heard*>(data))->push_back(text);
        g_free(text);
      }),
      new Heard(heard), [](gpointer data, GClosure*) { delete static_cast<Heard*>(data); },
      GConnectFlags{});
  return heard;
}

std::string PageDriver::address() const {
  const char* uri = webkit_web_view_get_uri(windowOf(app_, label_).webView());
  return uri ? uri : "";
}

std::string PageDriver::windowTitle() const {
  const char* title = gtk_window_get_title(windowOf(app_, label_).window());
  return title ? title : "";
}

bool PageDriver::canGoBack() const {
  return webkit_web_view_can_go_back(windowOf(app_, label_).webView());
}

void PageDriver::close() const { gtk_window_close(windowOf(app_, label_).window()); }

bool PageDriver::isOpen() const { return app_.platformState().windows.contains(label_); }

}  // namespace kelbo::testkit
