// The start-up probe: the program exactly as it is, on the machine's folders, plus a script that
// reports the time tracker's first render. The report travels through the page-command bridge to
// the system's handler, which here writes "first-render <epoch ms>" to standard output.
#include <cstdio>
#include <string>

#include "core/host_environment.h"
#include "first_render_probe.h"

namespace kelbo {

namespace {

constexpr std::string_view reportAddress = "https://first-render.invalid/";

}  // namespace

HostEnvironment defaultHostEnvironment(const ProductInfo& product) {
  HostEnvironment environment = machineHostEnvironment(product);
  environment.extraScripts.push_back(
      {firstRenderProbe("window.__SHELL_INTERNALS__.invoke('open_url', { url: '" +
                        std::string(reportAddress) + "' + time })"),
       true});
  environment.openWithSystem = [](const std::string& address) -> std::optional<Error> {
    if (!address.starts_with(reportAddress)) return Error{"the start-up probe opens nothing"};
    std::printf("first-render %s\n", address.substr(reportAddress.size()).c_str());
    std::fflush(stdout);
    return std::nullopt;
  };
  return environment;
}

}  // namespace kelbo
