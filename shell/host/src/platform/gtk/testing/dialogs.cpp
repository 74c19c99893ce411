/*
 * Finds visible dialogs among GTK's toplevel windows, reads what they show and answers them. The
 * two functions for the next dialog must be called before it opens: they start a timer and return
 * a still empty shared result, which the timer's callback fills once a dialog shows. The others
 * act at once on the dialog on screen.
 */
#include "platform/gtk/testing/dialogs.h"

#include "platform/gtk/testing/dialog_buttons.h"

#include <gtk/gtk.h>

#include <regex>

namespace kelbo::testkit {

namespace {

GtkWidget* shownDialog(GType type) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* window = windows; window && !found; window = window->next) {
    // Subtypes match as well, so GTK_TYPE_DIALOG also finds message dialogs and file choosers.
    if (G_TYPE_CHECK_INSTANCE_TYPE(window->data, type) &&
        gtk_widget_get_visible(GTK_WIDGET(window->data)))
      found = GTK_WIDGET(window->data);
  }
  // Frees only the list; the windows belong to GTK.
  g_list_free(windows);
  return found;
}

std::vector<GtkLabel*> labelsOf(GtkMessageDialog* dialog) {
  std::vector<GtkLabel*> labels;
  GList* children =
      gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(dialog)));
  for (GList* child = children; child; child = child->next) {
    if (GTK_IS_LABEL(child->data) && gtk_widget_get_visible(GTK_WIDGET(child->data)))
      labels.push_back(GTK_LABEL(child->data));
  }
  g_list_free(children);
  return labels;
}

// What `dialog` shows, its links in `links` and the label holding the first of them.
SeenMessageDialog seenIn(GtkMessageDialog* dialog, GtkLabel** linkLabel = nullptr) {
  SeenMessageDialog seen;
  seen.title = gtk_window_get_title(GTK_WINDOW(dialog));
  GtkMessageType type;
  g_object_get(dialog, "message-type", &type, nullptr);
  seen.errorIcon = type == GTK_MESSAGE_ERROR;
  const std::regex link("href=\"([^\"]*)\"");
  for (GtkLabel* label : labelsOf(dialog)) {
    // The plain text goes into `text`, while the links are searched in the markup: a link with
    // href="help" around the word Help adds "Help" to the text and "help" to the links. Several
    // labels are joined without a separator.
    seen.text += gtk_label_get_text(label);
    const std::string markup = gtk_label_get_label(label);
    for (std::sregex_iterator match(markup.begin(), markup.end(), link), end; match != end;
         ++match) {
      seen.links.push_back((*match)[1]);
      if (linkLabel && !*linkLabel) *linkLabel = label;
    }
  }
  for (GtkButton* button : buttonsIn(gtk_dialog_get_content_area(GTK_DIALOG(dialog))))
    if (const char* label = gtk_button_get_label(button)) seen.buttons.emplace_back(label);
  return seen;
}

// Called by the timer until a message dialog shows, then ends the timer, so one call answers one
// dialog.
gboolean answerIfShown(gpointer data) {
  GtkWidget* shown = shownDialog(GTK_TYPE_MESSAGE_DIALOG);
  if (!shown) return G_SOURCE_CONTINUE;
  GtkMessageDialog* dialog = GTK_MESSAGE_DIALOG(shown);
  GtkLabel* linkLabel = nullptr;
  SeenMessageDialog seen = seenIn(dialog, &linkLabel);
  if (linkLabel) {
    gboolean handled = FALSE;
    // Handlers run inside this call, so the visibility read next tells whether following the link
    // closed the dialog.
    g_signal_emit_by_name(linkLabel, "activate-link", seen.links.front().c_str(), &handled);
    seen.stayedOpenAfterLink = gtk_widget_get_visible(GTK_WIDGET(dialog));
  }
  **static_cast<std::shared_ptr<std::optional<SeenMessageDialog>>*>(data) = seen;
  // Pressed last, because this can end the dialog's loop and let the waiting code read the result.
  // A dialog without an OK button stays open.
  if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK))
    gtk_button_clicked(GTK_BUTTON(ok));
  return G_SOURCE_REMOVE;
}

gboolean cancelIfShown(gpointer data) {
  GtkWidget* dialog = shownDialog(GTK_TYPE_DIALOG);
  if (!dialog) return G_SOURCE_CONTINUE;
  **static_cast<std::shared_ptr<std::optional<std::string>>*>(data) = G_OBJECT_TYPE_NAME(dialog);
  // Sends the response itself, so the dialog needs no cancel button.
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  return G_SOURCE_REMOVE;
}

// Polls with `check` until it has found its dialog and filled in the result.
template <typename Seen>
std::shared_ptr<std::optional<Seen>> watchForDialog(GSourceFunc check) {
  using Held = std::shared_ptr<std::optional<Seen>>;
  auto seen = std::make_shared<std::optional<Seen>>();
  // The timer holds its own shared pointer, deleted with the timer, so the callback can still
  // write if the caller has dropped the result.
  g_timeout_add_full(G_PRIORITY_DEFAULT, 20, check, new Held(seen),
                     [](gpointer data) { delete static_cast<Held*>(data); });
  return seen;
}

}  // namespace

std::vector<GtkButton*> buttonsIn(GtkWidget* widget) {
  // A GtkButton is a container too, but the search ends at it. Other containers are searched in
  // depth, and a widget that is neither gives an empty list.
  if (GTK_IS_BUTTON(widget)) return {GTK_BUTTON(widget)};
  std::vector<GtkButton*> buttons;
  if (!GTK_IS_CONTAINER(widget)) return buttons;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child; child = child->next)
    for (GtkButton* button : buttonsIn(GTK_WIDGET(child->data))) buttons.push_back(button);
  g_list_free(children);
  return buttons;
}

std::shared_ptr<std::optional<SeenMessageDialog>> answerNextMessageDialog() {
  return watchForDialog<SeenMessageDialog>(answerIfShown);
}

std::optional<SeenMessageDialog> shownMessageDialog() {
  GtkWidget* shown = shownDialog(GTK_TYPE_MESSAGE_DIALOG);
  if (!shown) return std::nullopt;
  return seenIn(GTK_MESSAGE_DIALOG(shown));
}

bool pressInShownMessageDialog(const std::string& label) {
  GtkWidget* shown = shownDialog(GTK_TYPE_MESSAGE_DIALOG);
  if (!shown) return false;
  for (GtkButton* button : buttonsIn(shown)) {
    const char* text = gtk_button_get_label(button);
    // Compares the label as it was set, mnemonic underscore included: "Cancel" does not match a
    // button labelled "_Cancel". The first match is pressed.
    if (text && text == label) {
      gtk_button_clicked(button);
      return true;
    }
  }
  return false;
}

std::shared_ptr<std::optional<std::string>> cancelNextDialog() {
  return watchForDialog<std::string>(cancelIfShown);
}

}  // namespace kelbo::testkit
