// The engine's floor for the start-up benchmark: a bare GTK window of the main window's size with a
// WebKitGTK web view that loads the built page from disk and writes the first-render report to
// standard output. Arguments: the page's address, "on" or "off" for compositing on the graphics
// card, and optionally a file whose text becomes the stored data when none is stored yet.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "first_render_probe.h"
#include "platform/gtk/gpu_buffers.h"

namespace {

void report(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer) {
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
  std::printf("%s\n", text);
  std::fflush(stdout);
  g_free(text);
}

void addScript(WebKitUserContentManager* content, const std::string& source) {
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s <address of the page> on|off [stored document]\n", argv[0]);
    return 2;
  }
  const bool composited = std::string(argv[2]) == "on";
  // Draws as the program does with the same choice.
  if (!composited) kelbo::gtk::drawWithoutSharedBuffers();
  gtk_init(nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_window_maximize(GTK_WINDOW(window));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "firstRender");
  g_signal_connect(content, "script-message-received::firstRender", G_CALLBACK(report), nullptr);
  addScript(content, kelbo::firstRenderProbe(
                         "window.webkit.messageHandlers.firstRender.postMessage(report)"));
  if (argc == 4) {
    std::ifstream in(argv[3]);
    addScript(content, kelbo::seedScript(std::string(std::istreambuf_iterator<char>(in), {})));
  }

  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_unref(content);
  webkit_settings_set_hardware_acceleration_policy(
      webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
      composited ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                 : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_main();
}
