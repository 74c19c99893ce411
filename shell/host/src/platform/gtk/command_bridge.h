// The page-command bridge of one web view: the shell's own scripts and the message handler that
// takes the calls of the main frame.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "core/command_dispatch.h"

namespace kelbo::gtk {

// Adds the bridge's scripts to `contentManager` (before any other), with the link handling of
// open_url if `linkHandling`, and sends every call to `dispatch`, naming `windowLabel` and the
// address of the document `webView` last committed as its source. `dispatch` must outlive
// `contentManager` and `webView`.
void installCommandBridge(WebKitUserContentManager* contentManager, WebKitWebView* webView,
                          std::string windowLabel, const CommandDispatch& dispatch,
                          bool linkHandling);

// A document-start script; `world` empty for the page's own world.
void addUserScript(WebKitUserContentManager* contentManager, std::string_view source,
                   bool mainFrameOnly, std::string_view world = {});

}  // namespace kelbo::gtk
