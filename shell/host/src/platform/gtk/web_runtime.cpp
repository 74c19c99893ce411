/*
 * Checks that WebKitGTK's helper programs are present and, for when they are not, shows a modal
 * error dialog with a download link. The two functions are independent: the caller decides what to
 * do with the error that findWebRuntime returns.
 */
#include "platform/gtk/web_runtime.h"

#include <gtk/gtk.h>

#include <array>

namespace kelbo::gtk {

namespace {

constexpr const char* runtimeSite = "https://webkitgtk.org/";

gboolean openLink(GtkLabel*, gchar* uri, gpointer openWithSystem) {
  (void)(*static_cast<const OpenWithSystem*>(openWithSystem))(uri);
  // TRUE keeps GTK from opening the link itself as well.
  return TRUE;
}

}  // namespace

std::optional<Error> findWebRuntime(const std::string& directory) {
  for (const char* helper : std::array{"WebKitWebProcess", "WebKitNetworkProcess"}) {
    char* path = g_build_filename(directory.c_str(), helper, nullptr);
    const bool found = g_file_test(path, G_FILE_TEST_IS_EXECUTABLE);
    // Copied before the path is freed, as the error names the first helper not found.
    std::string missing = found ? "" : path;
    g_free(path);
    if (!found) return Error{"the WebKitGTK runtime is not installed (" + missing + " is missing)"};
  }
  return std::nullopt;
}

void showMissingRuntimeDialog(const OpenWithSystem& openWithSystem) {
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, nullptr);
  gtk_window_set_title(GTK_WINDOW(dialog), "Error");
  // Escapes the arguments alone, so the link tag in the format stays markup.
  char* text = g_markup_printf_escaped(
      "Could not find the WebKitGTK Runtime.\n\n"
      "Make sure it is installed or download it from <a href=\"%s\">%s</a>\n\n"
      "You may have it installed on another user account, but it is not available for this one.\n",
      runtimeSite, runtimeSite);
  gtk_message_dialog_set_markup(GTK_MESSAGE_DIALOG(dialog), text);
  g_free(text);

  GList* labels = gtk_container_get_children(
      GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
  // The handlers keep a bare pointer to `openWithSystem`; it stays good because gtk_dialog_run
  // blocks here until the dialog is answered.
  for (GList* label = labels; label; label = label->next)
    g_signal_connect(label->data, "activate-link", G_CALLBACK(openLink),
                     const_cast<OpenWithSystem*>(&openWithSystem));
  g_list_free(labels);

  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace kelbo::gtk
