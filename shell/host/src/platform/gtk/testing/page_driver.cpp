/*
 * Lets a test act on one shell window, found by its label afresh at each use. run() makes an
 * asynchronous WebKit call look synchronous: it starts a script and turns the event loop until
 * takeOutcome has filled a shared result; waitFor, screenPointOf and click build on it.
 * listenToPage, printNextTo and chooseNextFile instead connect a signal handler and return a
 * shared result at once. They have to be called before the page acts, and the event loop must go
 * on turning for that result to be filled.
 */
#include "platform/gtk/testing/page_driver.h"

#include <gdk/gdkx.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/gtk/application_state.h"
#include "platform/gtk/testing/event_loop.h"
#include "platform/gtk/testing/real_input.h"

namespace kelbo::testkit {

namespace {

struct ScriptOutcome {
  bool finished = false;
  nlohmann::json value;
  std::optional<std::string> error;
};

// `data` is a heap-allocated shared_ptr of its own, freed here by the unique_ptr. Should run()
// have given up already, the outcome is still alive for a late answer to write to.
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
    // undefined has no JSON form, so a script that returns nothing yields a JSON null.
    char* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
    out.value = json ? nlohmann::json::parse(json) : nlohmann::json();
    g_free(json);
    g_object_unref(value);
  }
  out.finished = true;
}

// The reference is good only while the window exists, so callers look it up per call instead of
// keeping it. A label without a window throws.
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
  // WebKit delivers the result through the main loop: blocking here without turning it would keep
  // takeOutcome from running. Other handlers run meanwhile too, so the window may change or close
  // during a script.
  if (!runEventLoopUntil([&outcome] { return outcome->finished; }))
    throw std::runtime_error("script did not finish: " + script);
  if (outcome->error) throw std::runtime_error(*outcome->error + " in: " + script);
  return outcome->value;
}

void PageDriver::waitFor(std::string_view condition, std::chrono::milliseconds timeout) const {
  // Boolean() makes a bool of whatever the expression gives, so get<bool> fits:
  // document.querySelector('h1') is false while it gives null and true once the element exists.
  const std::string check = "return Boolean(" + std::string(condition) + ")";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!run(check).get<bool>()) {
    // The deadline is looked at after a failed check, so the condition is tried at least once even
    // with a zero timeout. A condition that throws ends the wait at once through run().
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
  // The handler holds a shared_ptr of its own, deleted with its closure. So the caller may read
  // the list after the window has gone, or drop it while messages still arrive.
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

ScreenPoint PageDriver::screenPointOf(std::string_view selector) const {
  // dump() turns the selector into a quoted script literal, so quotes inside it do not end the
  // string. With no match querySelector gives null, the call on it throws in the page, and run()
  // passes that on.
  const auto middle =
      run("const box = document.querySelector(" + nlohmann::json(std::string(selector)).dump() +
          ").getBoundingClientRect();"
          "return [Math.round(box.left + box.width / 2), "
          "Math.round(box.top + box.height / 2)];");
  ScreenPoint point{};
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(windowOf(app_, label_).webView())),
                        &point.x, &point.y);
  // The box is relative to the view's top left corner, and the origin is that corner on the
  // screen. A box at left 10 and 25 wide has its middle at 22.5, rounded to 23; with the view at x
  // = 300 the result is 323.
  return {point.x + middle[0].get<int>(), point.y + middle[1].get<int>()};
}

void PageDriver::click(std::string_view selector) const { clickAt(screenPointOf(selector)); }

namespace {

// Lets `answer` handle the next emission of the web view's `signal` only: it is disconnected before
// `answer` runs, and what `answer` returns is the handler's result (TRUE: handled).
template <typename Request>
void answerNext(WebKitWebView* view, const char* signal, std::function<gboolean(Request*)> answer) {
  // The signal's closure owns this and deletes it on disconnection, or with the view if the signal
  // does not come.
  struct Once {
    std::function<gboolean(Request*)> answer;
    gulong handler = 0;
  };
  auto* once = new Once{std::move(answer)};
  once->handler = g_signal_connect_data(
      view, signal, G_CALLBACK(+[](WebKitWebView* emitter, Request* request, gpointer data) {
        // Disconnecting deletes `once`, so its answer is taken first.
        auto* self = static_cast<Once*>(data);
        const auto answer = std::move(self->answer);
        g_signal_handler_disconnect(emitter, self->handler);
        return answer(request);
      }),
      once, [](gpointer data, GClosure*) { delete static_cast<Once*>(data); }, GConnectFlags{});
}

// The outcome has three states: unset while printing goes on, a message after a failure, an empty
// string after success.
gboolean printToFile(WebKitPrintOperation* operation, const std::string& uri,
                     const std::shared_ptr<std::optional<std::string>>& outcome) {
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri.c_str());
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(settings);
  g_signal_connect_data(
      operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer result) {
        **static_cast<std::shared_ptr<std::optional<std::string>>*>(result) = error->message;
      }),
      new std::shared_ptr(outcome),
      [](gpointer result, GClosure*) {
        delete static_cast<std::shared_ptr<std::optional<std::string>>*>(result);
      },
      GConnectFlags{});
  g_signal_connect_data(
      operation, "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer result) {
        auto& seen = **static_cast<std::shared_ptr<std::optional<std::string>>*>(result);
        // WebKit emits "finished" after "failed" too, so a message already noted is kept.
        if (!seen) seen = "";
      }),
      new std::shared_ptr(outcome),
      [](gpointer result, GClosure*) {
        delete static_cast<std::shared_ptr<std::optional<std::string>>*>(result);
      },
      GConnectFlags{});
  webkit_print_operation_print(operation);
  return TRUE;
}

}  // namespace

std::shared_ptr<std::optional<std::string>> PageDriver::printNextTo(
    const std::filesystem::path& pdf) const {
  auto outcome = std::make_shared<std::optional<std::string>>();
  // `pdf` has to be absolute: GLib makes no URI from a relative path.
  char* address = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
  const std::string uri = address;
  g_free(address);
  answerNext<WebKitPrintOperation>(windowOf(app_, label_).webView(), "print",
                                   [uri, outcome](WebKitPrintOperation* operation) {
                                     return printToFile(operation, uri, outcome);
                                   });
  return outcome;
}

std::shared_ptr<std::optional<PageDriver::FileChooserSeen>> PageDriver::chooseNextFile(
    const std::filesystem::path& file) const {
  auto seen = std::make_shared<std::optional<FileChooserSeen>>();
  answerNext<WebKitFileChooserRequest>(
      windowOf(app_, label_).webView(), "run-file-chooser",
      [path = file.string(), seen](WebKitFileChooserRequest* request) {
        FileChooserSeen asked;
        // Null when the input names no types; the list then stays empty.
        if (const gchar* const* types = webkit_file_chooser_request_get_mime_types(request)) {
          for (; *types; ++types) asked.mimeTypes.emplace_back(*types);
        }
        asked.multiple = webkit_file_chooser_request_get_select_multiple(request);
        *seen = std::move(asked);
        const gchar* files[] = {path.c_str(), nullptr};
        webkit_file_chooser_request_select_files(request, files);
        return TRUE;
      });
  return seen;
}

std::string PageDriver::address() const {
  const char* uri = webkit_web_view_get_uri(windowOf(app_, label_).webView());
  return uri ? uri : "";
}

std::string PageDriver::windowTitle() const {
  const char* title = gtk_window_get_title(windowOf(app_, label_).window());
  return title ? title : "";
}

// Works on X11 alone, and the window must be realized, as it has no GdkWindow before.
unsigned long PageDriver::xWindow() const {
  return gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(windowOf(app_, label_).window())));
}

bool PageDriver::canGoBack() const {
  return webkit_web_view_can_go_back(windowOf(app_, label_).webView());
}

void PageDriver::setShown(bool shown) const {
  GtkWidget* window = GTK_WIDGET(windowOf(app_, label_).window());
  if (shown)
    gtk_widget_show(window);
  else
    gtk_widget_hide(window);
}

bool PageDriver::printsBackgrounds() const {
  return webkit_settings_get_print_backgrounds(
      webkit_web_view_get_settings(windowOf(app_, label_).webView()));
}

bool PageDriver::automationActive() const {
  WebKitWebView* view = windowOf(app_, label_).webView();
  // The first test covers the whole web context, the second this one view.
  return webkit_web_context_is_automation_allowed(webkit_web_view_get_context(view)) ||
         webkit_web_view_is_controlled_by_automation(view);
}

// GTK sends the delete-event from the event loop, so the window is still open on return; wait for
// isOpen() to turn false.
void PageDriver::close() const { gtk_window_close(windowOf(app_, label_).window()); }

// Does not go through windowOf, so a closed window gives false instead of an exception.
bool PageDriver::isOpen() const { return app_.platformState().windows.contains(label_); }

}  // namespace kelbo::testkit
