// The start-up probe: the program exactly as it is, on the machine's folders, plus a script that
// reports the time tracker's first render. The report travels through the page-command bridge to
// the system's handler, which here writes it to standard output. For the benchmarks,
// KELBO_BENCH_ACCELERATION=on|off overrides the machine's choice of drawing, and KELBO_BENCH_SEED
// names a file whose text becomes the stored data when none is stored yet.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/host_environment.h"
#include "first_render_probe.h"

namespace kelbo {

namespace {

constexpr std::string_view reportAddress = "https://first-render.invalid/";

std::string spacesFromAddress(std::string_view text) {
  std::string result;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool blank = text.substr(at, 3) == "%20";
    result += blank ? ' ' : text[at];
    if (blank) at += 2;
  }
  return result;
}

}  // namespace

HostEnvironment defaultHostEnvironment(const ProductInfo& product) {
  HostEnvironment environment = machineHostEnvironment(product);
  environment.extraScripts.push_back(
      {firstRenderProbe("window.__SHELL_INTERNALS__.invoke('open_url', { url: '" +
                        std::string(reportAddress) + "' + encodeURIComponent(report) })"),
       true});
  if (const char* seed = std::getenv("KELBO_BENCH_SEED")) {
    std::ifstream in(seed);
    environment.extraScripts.push_back(
        {seedScript(std::string(std::istreambuf_iterator<char>(in), {})), true});
  }
  if (const char* acceleration = std::getenv("KELBO_BENCH_ACCELERATION")) {
    environment.hardwareAcceleration = std::string_view(acceleration) == "on"
                                           ? HardwareAcceleration::on
                                           : HardwareAcceleration::off;
  }
  environment.openWithSystem = [](const std::string& address) -> std::optional<Error> {
    if (!address.starts_with(reportAddress)) return Error{"the start-up probe opens nothing"};
    std::printf("%s\n", spacesFromAddress(address.substr(reportAddress.size())).c_str());
    std::fflush(stdout);
    return std::nullopt;
  };
  return environment;
}

}  // namespace kelbo
