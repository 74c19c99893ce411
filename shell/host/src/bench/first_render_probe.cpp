/*
 * Turns two JavaScript templates into scripts by filling one placeholder in each. Both have to run
 * before the page's own code, one to watch the document grow, the other to store data before it is
 * read.
 */
#include "first_render_probe.h"

#include <nlohmann/json.hpp>

namespace kelbo {

namespace {

// An animation frame callback runs before its frame is painted, so the timeout inside it moves the
// report past the paint. Disconnecting the observer first keeps it to one report.
constexpr std::string_view probeTemplate = R"js((() => {
  const painted = () => requestAnimationFrame(() => setTimeout(() => {
    const time = Math.round(performance.timeOrigin + performance.now());
    const splash = document.getElementById('splash');
    const report = 'first-render ' + time + (splash && !splash.hidden ? ' splash' : ' page');
    @REPORT@;
  }));
  const shown = () => {
    const main = document.getElementById('main');
    return main !== null && main.childElementCount > 0;
  };
  const observer = new MutationObserver(() => {
    if (!shown()) return;
    observer.disconnect();
    painted();
  });
  observer.observe(document, { childList: true, subtree: true });
})();
)js";

constexpr std::string_view seedTemplate = R"js((() => {
  if (localStorage.getItem('kelbo-time-tracker') === null)
    localStorage.setItem('kelbo-time-tracker', @DOCUMENT@);
})();
)js";

// Replaces the first occurrence only; a missing placeholder makes replace throw std::out_of_range.
std::string replaced(std::string_view text, std::string_view placeholder, std::string_view by) {
  std::string result(text);
  result.replace(result.find(placeholder), placeholder.size(), by);
  return result;
}

}  // namespace

std::string firstRenderProbe(std::string_view reportStatement) {
  return replaced(probeTemplate, "@REPORT@", reportStatement);
}

std::string seedScript(std::string_view storedDocument) {
  // Dumping the text as a JSON string yields a quoted, escaped literal: {"a":1} becomes
  // "{\"a\":1}".
  return replaced(seedTemplate, "@DOCUMENT@", nlohmann::json(std::string(storedDocument)).dump());
}

}  // namespace kelbo
