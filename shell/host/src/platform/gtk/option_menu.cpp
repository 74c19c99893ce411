/*
 * Shows a page's select as a GTK menu, built row by row from the option menu that WebKit hands
 * over. Position n means the same entry in WebKit's list, in the rows and in the type-ahead
 * options, so an index found in one is used directly in the others. A popup frees itself: at once
 * when the page closes the select, or from an idle callback after the menu ends, so that a chosen
 * row is reported first.
 */
#include "platform/gtk/option_menu.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/type_ahead.h"

namespace kelbo::gtk {

namespace {

constexpr int groupChildIndent = 12;

// Case folding makes typed keys and labels comparable, so both go through here: "Ä" and "ä" become
// the same text.
std::string folded(const char* text) {
  char* fold = g_utf8_casefold(text, -1);
  std::string result = fold;
  g_free(fold);
  return result;
}

void makeBold(GtkWidget* item) {
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  gtk_label_set_attributes(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item))), attributes);
  pango_attr_list_unref(attributes);
}

// One open menu; deletes itself once the menu is closed, by the user or by the page.
class OptionPopup {
 public:
  OptionPopup(WebKitWebView* view, WebKitOptionMenu* options, GdkEvent* trigger,
              const GdkRectangle& below)
      : options_(WEBKIT_OPTION_MENU(g_object_ref(options))),
        menu_(gtk_menu_new()),
        typeAhead_(typeAheadOptions(options)) {
    // Turns the new menu's floating reference into one that this object owns and the destructor
    // gives back.
    g_object_ref_sink(menu_);
    gtk_menu_attach_to_widget(GTK_MENU(menu_), GTK_WIDGET(view), nullptr);
    GtkWidget* chosen = fillMenu();
    g_signal_connect(options_, "close", G_CALLBACK(onClosedByPage), this);
    g_signal_connect(menu_, "deactivate", G_CALLBACK(onDeactivate), this);
    g_signal_connect(menu_, "key-press-event", G_CALLBACK(onKeyPress), this);

    // At least as wide as the select; -1 leaves the height to GTK.
    gtk_widget_set_size_request(menu_, below.width, -1);
    gtk_menu_popup_at_rect(GTK_MENU(menu_), gtk_widget_get_window(GTK_WIDGET(view)), &below,
                           GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    if (chosen) gtk_menu_shell_select_item(GTK_MENU_SHELL(menu_), chosen);
  }

  ~OptionPopup() {
    // A pending idle callback holds a pointer to this object, so it must not run after the
    // deletion.
    if (closeSource_) g_source_remove(closeSource_);
    // Disconnected before the menu is destroyed, so no signal sent during the teardown reaches a
    // half-deleted object.
    g_signal_handlers_disconnect_by_data(options_, this);
    g_signal_handlers_disconnect_by_data(menu_, this);
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
    g_object_unref(options_);
  }

  OptionPopup(const OptionPopup&) = delete;
  OptionPopup& operator=(const OptionPopup&) = delete;

 private:
  static std::vector<TypeAheadOption> typeAheadOptions(WebKitOptionMenu* options) {
    std::vector<TypeAheadOption> result;
    for (guint index = 0; index < webkit_option_menu_get_n_items(options); ++index) {
      WebKitOptionMenuItem* item = webkit_option_menu_get_item(options, index);
      // Group labels and disabled options get an entry too, flagged false; leaving them out would
      // shift the indexes against rows_.
      result.push_back({folded(webkit_option_menu_item_get_label(item)),
                        !webkit_option_menu_item_is_group_label(item) &&
                            webkit_option_menu_item_is_enabled(item)});
    }
    return result;
  }

  // Returns the row of the chosen option, if there is one.
  GtkWidget* fillMenu() {
    GtkWidget* chosen = nullptr;
    for (guint index = 0; index < webkit_option_menu_get_n_items(options_); ++index) {
      WebKitOptionMenuItem* item = webkit_option_menu_get_item(options_, index);
      // Labels go in as plain text, never as markup or with mnemonics.
      const char* label = webkit_option_menu_item_get_label(item);
      GtkWidget* row;
      if (webkit_option_menu_item_is_group_label(item)) {
        row = gtk_menu_item_new_with_label(label);
        makeBold(row);
        gtk_widget_set_sensitive(row, FALSE);
      } else {
        row = gtk_check_menu_item_new_with_label(label);
        gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(row), TRUE);
        // Set before the activate handler is connected: setting it activates the row.
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(row),
                                       webkit_option_menu_item_is_selected(item));
        if (webkit_option_menu_item_is_selected(item)) chosen = row;
        gtk_widget_set_sensitive(row, webkit_option_menu_item_is_enabled(item));
        if (webkit_option_menu_item_is_group_child(item))
          gtk_widget_set_margin_start(gtk_bin_get_child(GTK_BIN(row)), groupChildIndent);
        g_signal_connect(row, "activate", G_CALLBACK(onActivate), this);
      }
      if (const char* tooltip = webkit_option_menu_item_get_tooltip(item); tooltip && *tooltip)
        gtk_widget_set_tooltip_text(row, tooltip);
      rows_.push_back(row);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu_), row);
      gtk_widget_show(row);
    }
    return chosen;
  }

  // Nothing highlighted gives a null row, which is not in rows_, so the result is empty.
  std::optional<std::size_t> highlighted() const {
    GtkWidget* row = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu_));
    const auto found = std::find(rows_.begin(), rows_.end(), row);
    if (found == rows_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - rows_.begin());
  }

  static void onActivate(GtkMenuItem* row, gpointer data) {
    auto* self = static_cast<OptionPopup*>(data);
    // The find succeeds because fillMenu connects this handler only to rows it also adds to rows_.
    // Group labels count: with a label in row 0 and two options after it, the second option is
    // item 2, as in WebKit's list.
    const auto found = std::find(self->rows_.begin(), self->rows_.end(), GTK_WIDGET(row));
    webkit_option_menu_activate_item(self->options_,
                                     static_cast<guint>(found - self->rows_.begin()));
  }

  // GTK ends the menu before it activates the chosen row, so the page hears of the closing only
  // afterwards; closing without an activated row keeps the option chosen before.
  static void onDeactivate(GtkMenuShell*, gpointer data) {
    auto* self = static_cast<OptionPopup*>(data);
    // A second "deactivate" before the idle callback runs must not schedule a second deletion.
    if (self->closeSource_) return;
    self->closeSource_ = g_idle_add(
        [](gpointer popup) {
          auto* self = static_cast<OptionPopup*>(popup);
          // Returning G_SOURCE_REMOVE ends this source, so the destructor must not try to remove
          // it as well.
          self->closeSource_ = 0;
          // Closing the option menu emits its "close" signal; were onClosedByPage still connected,
          // it would delete this object before the delete below.
          g_signal_handlers_disconnect_by_data(self->options_, self);
          webkit_option_menu_close(self->options_);
          delete self;
          return G_SOURCE_REMOVE;
        },
        self);
  }

  // The page closed the select's menu, for example by removing the select.
  static void onClosedByPage(WebKitOptionMenu*, gpointer data) {
    delete static_cast<OptionPopup*>(data);
  }

  // FALSE leaves the key to GTK's own menu handling, TRUE keeps it from there. Arrows, Enter and
  // Escape stand for no printable character and so go to GTK, as do combinations with Ctrl or Alt.
  static gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<OptionPopup*>(data);
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return FALSE;
    const gunichar character = gdk_keyval_to_unicode(event->keyval);
    if (!g_unichar_isprint(character)) return FALSE;
    // A blank starts no search, so that it can still choose the highlighted row.
    const auto at = std::chrono::milliseconds(event->time);
    if (character == ' ' && !self->typeAhead_.continues(at)) return FALSE;
    // g_unichar_to_utf8 writes up to six bytes and no terminator, so the zeros end the string: "é"
    // fills two bytes and the third is already zero.
    char key[7] = {};
    g_unichar_to_utf8(character, key);
    if (auto match = self->typeAhead_.type(folded(key), at, self->highlighted()))
      gtk_menu_shell_select_item(GTK_MENU_SHELL(self->menu_), self->rows_[*match]);
    // Also without a match, so that a searched letter does nothing else in the menu.
    return TRUE;
  }

  WebKitOptionMenu* options_;
  GtkWidget* menu_;
  // In the order of WebKit's items, group labels included. The menu owns the widgets.
  std::vector<GtkWidget*> rows_;
  TypeAhead typeAhead_;
  // Id of the idle callback that will delete this object, or 0 when none is pending.
  guint closeSource_ = 0;
};

gboolean onShowOptionMenu(WebKitWebView* view, WebKitOptionMenu* options, GdkEvent* trigger,
                          GdkRectangle* below, gpointer) {
  // No pointer is kept, since the popup deletes itself. Returning TRUE stops WebKit from showing
  // its own menu.
  new OptionPopup(view, options, trigger, *below);
  return TRUE;
}

}  // namespace

void showOwnOptionMenus(WebKitWebView* view) {
  g_signal_connect(view, "show-option-menu", G_CALLBACK(onShowOptionMenu), nullptr);
}

}  // namespace kelbo::gtk
