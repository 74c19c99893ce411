/*
 * Decides whether a page may call a command by passing each request through up to four tests:
 * window label, page origin, command name and, for open_url alone, the address. The first test
 * that fails refuses the call. Everything is compared against constants fixed at compile time, so
 * the answer depends on the arguments only and no state is kept between calls.
 */
#include <algorithm>
#include <array>

#include "kelbo/build_settings.h"
#include "kelbo/permissions.h"

namespace kelbo {

namespace {

// Every command of the nine groups a page may call by default (application, events, images, menus,
// paths, resources, tray icons, web views, windows) and the opener's two (open_url and
// reveal_item_in_dir).
constexpr std::array<PlatformCommand, 94> grantedCommands{{
    {"app", "bundle_type"},
    {"app", "identifier"},
    {"app", "name"},
    {"app", "register_listener"},
    {"app", "remove_listener"},
    {"app", "supports_multiple_windows"},
    {"app", "version"},
    {"app", "platform_version"},

    {"event", "emit"},
    {"event", "emit_to"},
    {"event", "listen"},
    {"event", "unlisten"},

    {"image", "from_bytes"},
    {"image", "from_path"},
    {"image", "new"},
    {"image", "rgba"},
    {"image", "size"},

    {"menu", "append"},
    {"menu", "create_default"},
    {"menu", "get"},
    {"menu", "insert"},
    {"menu", "is_checked"},
    {"menu", "is_enabled"},
    {"menu", "items"},
    {"menu", "new"},
    {"menu", "popup"},
    {"menu", "prepend"},
    {"menu", "remove"},
    {"menu", "remove_at"},
    {"menu", "set_accelerator"},
    {"menu", "set_as_app_menu"},
    {"menu", "set_as_help_menu_for_nsapp"},
    {"menu", "set_as_window_menu"},
    {"menu", "set_as_windows_menu_for_nsapp"},
    {"menu", "set_checked"},
    {"menu", "set_enabled"},
    {"menu", "set_icon"},
    {"menu", "set_text"},
    {"menu", "text"},

    {"opener", "open_url"},
    {"opener", "reveal_item_in_dir"},

    {"path", "basename"},
    {"path", "dirname"},
    {"path", "extname"},
    {"path", "is_absolute"},
    {"path", "join"},
    {"path", "normalize"},
    {"path", "resolve"},
    {"path", "resolve_directory"},

    {"resources", "close"},

    {"tray", "get_by_id"},
    {"tray", "new"},
    {"tray", "remove_by_id"},
    {"tray", "set_icon"},
    {"tray", "set_icon_as_template"},
    {"tray", "set_icon_with_as_template"},
    {"tray", "set_menu"},
    {"tray", "set_show_menu_on_left_click"},
    {"tray", "set_temp_dir_path"},
    {"tray", "set_title"},
    {"tray", "set_tooltip"},
    {"tray", "set_visible"},

    {"webview", "get_all_webviews"},
    {"webview", "internal_toggle_devtools"},
    {"webview", "webview_position"},
    {"webview", "webview_size"},

    {"window", "activity_name"},
    {"window", "available_monitors"},
    {"window", "current_monitor"},
    {"window", "cursor_position"},
    {"window", "get_all_windows"},
    {"window", "inner_position"},
    {"window", "inner_size"},
    {"window", "internal_toggle_maximize"},
    {"window", "is_always_on_top"},
    {"window", "is_closable"},
    {"window", "is_decorated"},
    {"window", "is_enabled"},
    {"window", "is_focused"},
    {"window", "is_fullscreen"},
    {"window", "is_maximizable"},
    {"window", "is_maximized"},
    {"window", "is_minimizable"},
    {"window", "is_minimized"},
    {"window", "is_resizable"},
    {"window", "is_visible"},
    {"window", "monitor_from_point"},
    {"window", "outer_position"},
    {"window", "outer_size"},
    {"window", "primary_monitor"},
    {"window", "scale_factor"},
    {"window", "scene_identifier"},
    {"window", "theme"},
    {"window", "title"},
}};

// Must match the name in the table above, or the address check would no longer apply to that
// command.
constexpr std::string_view openUrlCommand = "open_url";

// The URL scope of open_url, tried in this order; the final "*" stands for the rest of the address.
constexpr std::array<std::string_view, 4> openUrlPatterns{"mailto:*", "tel:*", "http://*",
                                                          "https://*"};
// inOpenUrlScope cuts the last character off without looking at it. A pattern "tel:" without its
// star would become "tel" and also let "telnet:" through, so such a pattern does not compile.
static_assert(std::ranges::all_of(openUrlPatterns,
                                  [](std::string_view pattern) { return pattern.ends_with('*'); }));

bool inOpenUrlScope(std::string_view address) {
  return std::ranges::any_of(openUrlPatterns, [address](std::string_view pattern) {
    // The pattern is a copy of the view, so shortening it leaves the array unchanged.
    pattern.remove_suffix(1);
    return address.starts_with(pattern);
  });
}

}  // namespace

bool PermissionSet::allows(std::string_view windowLabel, std::string_view pageOrigin,
                           std::string_view command, std::optional<std::string_view> url) const {
  // Both must be equal in full: another letter case, a trailing slash or an empty value is
  // refused.
  if (windowLabel != grantedWindowLabel || pageOrigin != settings::localOrigin) return false;
  // Only names are compared, so "set_icon" is found at its menu row although the tray has one too.
  // The array size must equal the number of rows: too many do not compile, while too few would
  // leave rows with empty names, which an empty command would match.
  if (std::ranges::none_of(grantedCommands, [command](const PlatformCommand& granted) {
        return granted.name == command;
      }))
    return false;
  // A granted command other than open_url passes whatever `url` holds. For open_url, a missing
  // address is refused before it could be read, and an empty one because it matches no pattern.
  return command != openUrlCommand || (url && inOpenUrlScope(*url));
}

// The table lives as long as the program, so callers may keep the span.
std::span<const PlatformCommand> PermissionSet::commands() { return grantedCommands; }

}  // namespace kelbo
