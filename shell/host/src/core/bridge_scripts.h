// The shell's own scripts in every main-frame document. The page world gets
// `__SHELL_INTERNALS__.invoke(command, args)`; a relay in an isolated world, which no page or frame
// script can reach, passes calls on to the shell's message handler and the answers back.
#pragma once

#include <string>
#include <string_view>

namespace kelbo {

inline constexpr std::string_view bridgeWorldName = "kelbo-shell";
inline constexpr std::string_view bridgeHandlerName = "kelboShell";

// The page world's bridge; every call carries `invokeKey`.
std::string pageBridgeScript(std::string_view invokeKey);
// The isolated world's relay between the page world and the message handler.
std::string bridgeRelayScript();
// Link handling: a click on a link to an outside address opens it through open_url in the
// desktop's default browser instead of in the window.
std::string_view linkHandlingScript();
// The body of an async function for the isolated world, with the arguments `saveEvent` and
// `answerEvent`: dispatches `saveEvent` on the page's document, on which the page stores what it
// holds at once; a page that cancels the event answers with `answerEvent`, whose detail is a JSON
// text (see held_document.h). Returns that text, or "null" when no page took the event.
std::string_view heldDocumentFunction();
// The body of a function for the isolated world with the argument `eventName`: dispatches that
// event on the page's document.
std::string_view dispatchEventFunction();

}  // namespace kelbo
