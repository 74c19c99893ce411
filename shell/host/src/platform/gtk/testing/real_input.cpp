/*
 * Sends real pointer and key events by running xdotool as a child process, and reads GTK's
 * toplevel windows and the root window's pixels to tell where to click and what the user sees. The
 * event loop turns while the child runs and a little longer, so the program can take in the events
 * before the input functions return. The lookups see what is mapped at the moment of the call, so
 * a caller has to wait for a popup first. brightnessOfNextWindow does such waiting itself, from a
 * timer.
 */
#include "platform/gtk/testing/real_input.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <stdexcept>

#include "platform/gtk/testing/dialog_buttons.h"
#include "platform/gtk/testing/event_loop.h"

namespace kelbo::testkit {

namespace {

// argv borrows the strings of `args`, so `args` must not change once argv is filled.
void xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  GPid child;
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would reap the process itself, and the child watch
  // below could not report its exit status.
  if (!g_spawn_async(nullptr, argv.data(), nullptr,
                     GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
                     &child, &error)) {
    const std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("xdotool could not be started: " + message);
  }
  // The program must go on handling events while xdotool sends them.
  std::optional<int> status;
  g_child_watch_add(
      child,
      [](GPid pid, gint exit, gpointer done) {
        *static_cast<std::optional<int>*>(done) = exit;
        g_spawn_close_pid(pid);
      },
      &status);
  if (!runEventLoopUntil([&status] { return status.has_value(); }))
    throw std::runtime_error("xdotool did not finish");
  // The raw wait status covers death by a signal as well as a nonzero exit code. args[1] is the
  // xdotool command, such as "type", behind the program name put in front.
  if (!g_spawn_check_wait_status(*status, nullptr))
    throw std::runtime_error("xdotool failed: " + args[1]);
  // Lets the program take in what arrived.
  runEventLoopFor(std::chrono::milliseconds(150));
}

// xdotool types a character that no key gives by binding it to a spare key for that one keystroke,
// and the program may look the key up before it has seen the binding: the character goes missing.
// So each character beyond ASCII in `text` first gets a key of its own, for as long as the display
// runs.
void giveKeysTo(std::string_view text) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display, &low, &high);
  int perKey = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKey);
  bool bound = false;
  for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at)) {
    const gunichar character = g_utf8_get_char(at);
    if (character < 0x80) continue;
    // Latin-1 keysyms are the characters' codes; the others are Unicode keysyms.
    KeySym symbol = character <= 0xff ? character : 0x01000000 | character;
    // For example ä (U+00E4) stays 0xE4, while € (U+20AC) becomes 0x010020AC. A symbol that has a
    // key already needs no other.
    if (XKeysymToKeycode(display, symbol)) continue;
    for (int code = high; code >= low; --code) {
      KeySym* given = map + static_cast<std::ptrdiff_t>(code - low) * perKey;
      // A key is spare when none of its levels holds a symbol. If no key is spare, the character
      // is left without one and no error is raised.
      if (std::any_of(given, given + perKey, [](KeySym s) { return s != NoSymbol; })) continue;
      // Both levels, so that the key gives the character with or without Shift.
      KeySym bothLevels[] = {symbol, symbol};
      XChangeKeyboardMapping(display, code, 2, bothLevels, 1);
      // Marks the key as taken in the local copy, which the change on the server does not reach;
      // otherwise the next character would be bound to the same key.
      given[0] = symbol;
      bound = true;
      break;
    }
  }
  XFree(map);
  if (!bound) return;
  // XSync waits until the server has the bindings; the event loop then runs so that the program
  // can learn of them before xdotool types.
  XSync(display, False);
  runEventLoopFor(std::chrono::milliseconds(200));
}

// GTK puts a popup menu into a toplevel window of its own. That window can outlast the menu's
// showing, hence the check for mapped; with several menus shown the last one listed wins.
GtkWidget* shownMenu() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* menu = nullptr;
  for (GList* window = windows; window; window = window->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window->data));
    if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) menu = child;
  }
  g_list_free(windows);
  return menu;
}

std::vector<GtkWidget*> rowsOf(GtkWidget* menu) {
  std::vector<GtkWidget*> rows;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* child = children; child; child = child->next) rows.push_back(GTK_WIDGET(child->data));
  g_list_free(children);
  return rows;
}

// Separators and rows whose child is not a plain label give an empty text.
std::string textOf(GtkWidget* row) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(row));
  return label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

ScreenArea areaOf(GdkWindow* window) {
  ScreenArea area{};
  gdk_window_get_origin(window, &area.x, &area.y);
  area.width = gdk_window_get_width(window);
  area.height = gdk_window_get_height(window);
  return area;
}

}  // namespace

void clickAt(ScreenPoint point) {
  xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", "1"});
}

void pressAt(ScreenPoint point) {
  xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y), "mousedown", "1"});
}

void release() { xdotool({"mouseup", "1"}); }

void typeText(std::string_view text) {
  giveKeysTo(text);
  xdotool({"type", "--delay", "60", std::string(text)});
}

void pressKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--delay", "60"};
  args.insert(args.end(), keys.begin(), keys.end());
  xdotool(std::move(args));
}

std::vector<MenuRow> shownMenuRows() {
  std::vector<MenuRow> rows;
  GtkWidget* menu = shownMenu();
  if (!menu) return rows;
  for (GtkWidget* row : rowsOf(menu)) {
    rows.push_back(
        {textOf(row),
         GTK_IS_CHECK_MENU_ITEM(row) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(row)),
         static_cast<bool>(gtk_widget_is_sensitive(row))});
  }
  return rows;
}

ScreenPoint menuRowCentre(std::string_view text) {
  GtkWidget* menu = shownMenu();
  if (!menu) throw std::runtime_error("no menu shown");
  for (GtkWidget* row : rowsOf(menu)) {
    if (textOf(row) != text) continue;
    GtkAllocation box;
    gtk_widget_get_allocation(row, &box);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(row), &x, &y);
    // The allocation is relative to the GdkWindow that holds the row, so that window's origin is
    // added: origin (100, 200) and a 120 by 24 box at (0, 30) give (160, 242).
    return {x + box.x + box.width / 2, y + box.y + box.height / 2};
  }
  throw std::runtime_error("no menu row " + std::string(text));
}

ScreenPoint dialogButtonCentre(std::string_view label) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* button = nullptr;
  for (GList* window = windows; window && !button; window = window->next) {
    if (!GTK_IS_DIALOG(window->data) || !gtk_widget_get_mapped(GTK_WIDGET(window->data))) continue;
    for (GtkButton* each : buttonsIn(GTK_WIDGET(window->data))) {
      // The label is compared as it was set, mnemonic underscore included, so "_Print" does not
      // match "Print".
      const char* text = gtk_button_get_label(each);
      if (text && label == text) button = GTK_WIDGET(each);
    }
  }
  g_list_free(windows);
  if (!button) throw std::runtime_error("no dialog button " + std::string(label));
  GtkAllocation box;
  gtk_widget_get_allocation(button, &box);
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
  return {x + box.x + box.width / 2, y + box.y + box.height / 2};
}

std::optional<ScreenArea> shownWindow(std::string_view type) {
  GList* windows = gtk_window_list_toplevels();
  std::optional<ScreenArea> found;
  for (GList* entry = windows; entry; entry = entry->next) {
    GtkWindow* window = GTK_WINDOW(entry->data);
    if (!gtk_widget_get_mapped(GTK_WIDGET(window))) continue;
    const bool popup = gtk_window_get_window_type(window) == GTK_WINDOW_POPUP;
    // The type name must be exact: a subclass of the named type does not match. Of several matches
    // the last one listed is returned.
    if (type == "popup" ? popup : type == G_OBJECT_TYPE_NAME(window))
      found = areaOf(gtk_widget_get_window(GTK_WIDGET(window)));
  }
  g_list_free(windows);
  return found;
}

int medianBrightness(ScreenArea area) {
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y,
                                               area.width, area.height);
  if (!shot) throw std::runtime_error("the screen could not be read");
  const int channels = gdk_pixbuf_get_n_channels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  std::vector<int> brightness;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      // The weights add up to 1000, so the result stays within 0 to 255: white gives 255, pure red
      // 299 * 255 / 1000 = 76.
      brightness.push_back((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    }
  }
  g_object_unref(shot);
  if (brightness.empty()) throw std::runtime_error("empty area");
  // Only the middle value has to be in its place, so no full sort is needed. With an even count
  // the upper of the two middle values is taken, such as index 2 of 4.
  std::nth_element(brightness.begin(), brightness.begin() + brightness.size() / 2,
                   brightness.end());
  return brightness[brightness.size() / 2];
}

std::shared_ptr<std::optional<int>> brightnessOfNextWindow(std::string_view type,
                                                           std::string screenName) {
  struct Watch {
    std::string type;
    std::string screenName;
    std::shared_ptr<std::optional<int>> brightness = std::make_shared<std::optional<int>>();
    int shownTicks = 0;
  };
  auto* watch = new Watch{std::string(type), std::move(screenName)};
  const auto result = watch->brightness;
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 50,
      [](gpointer data) -> gboolean {
        auto& watch = *static_cast<Watch*>(data);
        const auto area = shownWindow(watch.type);
        // A few ticks on screen, so that it is painted.
        if (!area || ++watch.shownTicks < 6) return G_SOURCE_CONTINUE;
        *watch.brightness = medianBrightness(*area);
        // The screen is kept before the dialogs are cancelled, or they could be missing from the
        // picture. Each mapped dialog is cancelled, not just the one measured.
        keepScreen(watch.screenName);
        GList* windows = gtk_window_list_toplevels();
        for (GList* window = windows; window; window = window->next) {
          if (GTK_IS_DIALOG(window->data) && gtk_widget_get_mapped(GTK_WIDGET(window->data)))
            gtk_dialog_response(GTK_DIALOG(window->data), GTK_RESPONSE_CANCEL);
        }
        g_list_free(windows);
        return G_SOURCE_REMOVE;
      },
      watch, [](gpointer data) { delete static_cast<Watch*>(data); });
  return result;
}

void keepScreen(std::string_view name) {
  const char* folder = g_getenv("KELBO_TEST_SCREENS");
  if (!folder) return;
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root),
                                               gdk_window_get_height(root));
  // The folder must exist, as a failed save goes unreported.
  const std::string path = std::string(folder) + "/" + std::string(name) + ".png";
  gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
}

}  // namespace kelbo::testkit
