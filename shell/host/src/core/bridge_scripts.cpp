/*
 * Holds the JavaScript that carries a page's calls to the shell, and the functions that hand it
 * out. invoke() keeps a promise under a new id and sends the call as a DOM event; the relay posts
 * it to the message handler and sends the outcome back under the same id, which settles the
 * promise. The link script makes its calls through invoke(), so it needs the page bridge in its
 * own world.
 */
#include "core/bridge_scripts.h"

#include <nlohmann/json.hpp>

namespace kelbo {

namespace {

// Both worlds share the DOM, so calls and answers travel as DOM events on `document`, their
// detail a JSON text (a plain string crosses worlds as it is).
constexpr std::string_view pageBridgeTemplate = R"js((() => {
  const key = @KEY@;
  const pending = new Map();
  let lastId = 0;
  document.addEventListener('kelbo-shell:reply', (event) => {
    let reply;
    try { reply = JSON.parse(event.detail); } catch { return; }
    const call = pending.get(reply.id);
    if (!call) return;
    pending.delete(reply.id);
    if (reply.ok) call.resolve(reply.value); else call.reject(reply.error);
  });
  const invoke = (cmd, args = {}) => new Promise((resolve, reject) => {
    const id = ++lastId;
    pending.set(id, { resolve, reject });
    document.dispatchEvent(new CustomEvent('kelbo-shell:invoke', { detail: JSON.stringify({ id, key, cmd, args }) }));
  });
  Object.defineProperty(window, '__SHELL_INTERNALS__', { value: Object.freeze({ invoke }) });
})();
)js";

// The relay reads only the id and posts the text on unchanged, so key and command are left for the
// receiver to check. Details that are not strings or do not parse are dropped without an answer. A
// failure travels as its message text, since an Error object would lose it in JSON.
constexpr std::string_view relayTemplate = R"js((() => {
  const handler = window.webkit.messageHandlers[@HANDLER@];
  const answer = (id, outcome) => document.dispatchEvent(
    new CustomEvent('kelbo-shell:reply', { detail: JSON.stringify({ id, ...outcome }) }));
  document.addEventListener('kelbo-shell:invoke', (event) => {
    if (typeof event.detail !== 'string') return;
    let id;
    try { ({ id } = JSON.parse(event.detail)); } catch { return; }
    // An answer that is no JSON text still settles the call, as a failure.
    handler.postMessage(event.detail).then(JSON.parse).then(
      (value) => answer(id, { ok: true, value }),
      (error) => answer(id, { ok: false, error: error.message }));
  });
})();
)js";

// Listens on window in the bubbling phase, so the page's own handlers run first and a click they
// cancelled is left alone. Only links with target _blank, or clicked with Ctrl or Shift, are taken
// over; a plain click on another link navigates as usual. composedPath also finds the link when
// the click hit an element inside it.
constexpr std::string_view linkScript = R"js((() => {
  const outside = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof HTMLAnchorElement);
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    if (!outside.includes(new URL(link.href).protocol)) return;
    event.preventDefault();
    window.__SHELL_INTERNALS__.invoke('open_url', { url: link.href });
  });
})();
)js";

// The listener is added before the event goes out, because the page may answer while it is still
// being dispatched. dispatchEvent returns false only when a listener cancelled the event; a page
// that does so must answer, as the wait has no time limit.
constexpr std::string_view heldDocument = R"js(
const answered = new Promise((resolve) =>
  document.addEventListener(answerEvent, (event) => resolve(event.detail), { once: true }));
if (document.dispatchEvent(new CustomEvent(saveEvent, { cancelable: true }))) return 'null';
const answer = await answered;
return typeof answer === 'string' ? answer : '';
)js";

constexpr std::string_view dispatchEvent = R"js(
document.dispatchEvent(new CustomEvent(eventName));
)js";

// `script` with `placeholder` replaced by `value` as a JavaScript string literal.
std::string fillIn(std::string_view script, std::string_view placeholder, std::string_view value) {
  std::string filled(script);
  // dump() adds the quotes and escapes the text, so a"b becomes "a\"b". Only the first placeholder
  // is replaced, and it must be there: replace throws when find has no match.
  filled.replace(filled.find(placeholder), placeholder.size(), nlohmann::json(value).dump());
  return filled;
}

}  // namespace

std::string pageBridgeScript(std::string_view invokeKey) {
  return fillIn(pageBridgeTemplate, "@KEY@", invokeKey);
}

std::string bridgeRelayScript() { return fillIn(relayTemplate, "@HANDLER@", bridgeHandlerName); }

std::string_view linkHandlingScript() { return linkScript; }

std::string_view heldDocumentFunction() { return heldDocument; }

std::string_view dispatchEventFunction() { return dispatchEvent; }

}  // namespace kelbo
