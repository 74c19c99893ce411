/*
 * Shows a blocking GTK error box; the text is passed through a "%s" format, so percent signs in it
 * appear as they are.
 */
#include "platform/gtk/error_dialog.h"

#include <gtk/gtk.h>

namespace kelbo::gtk {

void showErrorDialog(const std::string& title, const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace kelbo::gtk
