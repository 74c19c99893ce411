#include "platform/gtk/command_bridge.h"

#include <memory>
#include <utility>

#include "core/bridge_scripts.h"
#include "platform/gtk/main_thread.h"

namespace kelbo::gtk {

namespace {

struct BridgeEndpoint {
  std::string windowLabel;
  const CommandDispatch& dispatch;
  // Calls come from the document last committed: the web view may name the next address as soon as
  // a load starts, while the old document still runs (its pagehide included). Empty before the
  // first commit, so calls until then count as foreign.
  std::string committedAddress;
};

// Shared by the content manager's and the web view's handler, whichever goes last.
using EndpointHold = std::shared_ptr<BridgeEndpoint>;

void releaseEndpoint(gpointer hold, GClosure*) { delete static_cast<EndpointHold*>(hold); }

struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

// WebKit objects are touched on the main thread only, their release included.
std::shared_ptr<PendingReply> holdReply(WebKitScriptMessageReply* reply, JSCContext* context) {
  auto* pending =
      new PendingReply{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(context))};
  return std::shared_ptr<PendingReply>(pending, [](PendingReply* held) {
    onMainThread([held] {
      webkit_script_message_reply_unref(held->reply);
      g_object_unref(held->context);
      delete held;
    });
  });
}

Responder responderFor(WebKitScriptMessageReply* reply, JSCValue* message) {
  auto pending = holdReply(reply, jsc_value_get_context(message));
  return Responder([pending](bool resolved, std::string payload) {
    onMainThread([pending, resolved, payload = std::move(payload)] {
      if (!resolved)
        return webkit_script_message_reply_return_error_message(pending->reply, payload.c_str());
      JSCValue* result = jsc_value_new_string(pending->context, payload.c_str());
      webkit_script_message_reply_return_value(pending->reply, result);
      g_object_unref(result);
    });
  });
}

gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer data) {
  const auto& endpoint = **static_cast<EndpointHold*>(data);
  const Responder responder = responderFor(reply, message);
  if (!jsc_value_is_string(message)) {
    responder.reject("Invalid page command");
    return TRUE;
  }
  char* text = jsc_value_to_string(message);
  endpoint.dispatch.dispatch(text, {endpoint.windowLabel, endpoint.committedAddress}, responder);
  g_free(text);
  return TRUE;
}

void onLoadChanged(WebKitWebView* webView, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const char* address = webkit_web_view_get_uri(webView);
  (*static_cast<EndpointHold*>(data))->committedAddress = address ? address : "";
}

}  // namespace

void addUserScript(WebKitUserContentManager* contentManager, std::string_view source,
                   bool mainFrameOnly, std::string_view world) {
  const std::string text(source);
  const auto frames =
      mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
  WebKitUserScript* script =
      world.empty()
          ? webkit_user_script_new(text.c_str(), frames,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
          : webkit_user_script_new_for_world(text.c_str(), frames,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                             std::string(world).c_str(), nullptr, nullptr);
  webkit_user_content_manager_add_script(contentManager, script);
  webkit_user_script_unref(script);
}

void installCommandBridge(WebKitUserContentManager* contentManager, WebKitWebView* webView,
                          std::string windowLabel, const CommandDispatch& dispatch,
                          bool linkHandling) {
  // The handler lives in an isolated world: page and frame scripts cannot post to it, and only the
  // main frame runs the relay that can.
  const std::string world(bridgeWorldName);
  addUserScript(contentManager, bridgeRelayScript(), true, world);
  addUserScript(contentManager, pageBridgeScript(dispatch.invokeKey()), true);
  if (linkHandling) addUserScript(contentManager, linkHandlingScript(), true);

  const std::string handler(bridgeHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      contentManager, handler.c_str(), world.c_str());
  const auto endpoint =
      std::make_shared<BridgeEndpoint>(BridgeEndpoint{std::move(windowLabel), dispatch, {}});
  g_signal_connect_data(contentManager, ("script-message-with-reply-received::" + handler).c_str(),
                        G_CALLBACK(onMessage), new EndpointHold(endpoint), releaseEndpoint,
                        GConnectFlags{});
  g_signal_connect_data(webView, "load-changed", G_CALLBACK(onLoadChanged),
                        new EndpointHold(endpoint), releaseEndpoint, GConnectFlags{});
}

}  // namespace kelbo::gtk
