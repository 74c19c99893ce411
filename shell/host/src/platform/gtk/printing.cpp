#include "platform/gtk/printing.h"

namespace kelbo::gtk {

namespace {

// The timesheet's page box (size and margins of its print rules), which WebKitGTK does not take
// from the page: it lays out on the print operation's paper.
constexpr double topMarginMm = 16;
constexpr double sideMarginMm = 16;
constexpr double bottomMarginMm = 18;

gboolean onPrint(WebKitWebView*, WebKitPrintOperation* operation, gpointer) {
  GtkPageSetup* setup = gtk_page_setup_new();
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size(setup, a4);
  gtk_paper_size_free(a4);
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_top_margin(setup, topMarginMm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, sideMarginMm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, bottomMarginMm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, sideMarginMm, GTK_UNIT_MM);
  webkit_print_operation_set_page_setup(operation, setup);
  g_object_unref(setup);
  // Not handled: the print dialog follows, starting from this paper.
  return FALSE;
}

}  // namespace

void printOnA4(WebKitWebView* view) {
  g_signal_connect(view, "print", G_CALLBACK(onPrint), nullptr);
}

}  // namespace kelbo::gtk
