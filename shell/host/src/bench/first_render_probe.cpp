#include "first_render_probe.h"

namespace kelbo {

namespace {

constexpr std::string_view probeTemplate = R"js((() => {
  const painted = () => requestAnimationFrame(() => setTimeout(() => {
    const time = Math.round(performance.timeOrigin + performance.now());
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

}  // namespace

std::string firstRenderProbe(std::string_view reportStatement) {
  std::string probe(probeTemplate);
  constexpr std::string_view placeholder = "@REPORT@";
  probe.replace(probe.find(placeholder), placeholder.size(), reportStatement);
  return probe;
}

}  // namespace kelbo
