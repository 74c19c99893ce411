// What kv_fetch adds to a request over calling libcurl directly, against the loopback test hub:
// calls per second and time per call for a small and a 1 MiB body (both open a fresh connection
// with its own TLS handshake each time), then the peak memory of one 64 MiB answer.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "app/command_table.h"
#include "app/public_root_certificates.h"
#include "core/task_runtime.h"
#include "test_hub.h"

namespace kelbo {
namespace {

TestHub& hub() {
  static TestHub running;
  return running;
}

std::string pathOf(std::int64_t bodyBytes) {
  return bodyBytes == 0 ? "status/200" : "bytes/" + std::to_string(bodyBytes);
}

std::size_t keep(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

// The same request with libcurl alone: a fresh handle, the test authority, the body kept.
void DirectLibcurl(benchmark::State& state) {
  const std::string url = hub().baseUrl() + pathOf(state.range(0));
  const std::string& authority = hub().authority();
  for (auto _ : state) {
    CURL* handle = curl_easy_init();
    std::string body;
    curl_blob certificates{const_cast<char*>(authority.data()), authority.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &certificates);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(handle) != CURLE_OK) state.SkipWithError("request failed");
    curl_easy_cleanup(handle);
    benchmark::DoNotOptimize(body);
  }
  state.SetItemsProcessed(state.iterations());
}

std::string callKvFetch(const InvokeHandler& route, const std::string& url) {
  auto settled = std::make_shared<std::promise<std::string>>();
  auto answer = settled->get_future();
  PageCommand command{"kv_fetch",
                      {{"url", url}, {"method", "GET"}},
                      Responder([settled](bool resolved, std::string payload) {
                        settled->set_value(resolved ? std::move(payload) : "failed: " + payload);
                      })};
  route(command);
  return answer.get();
}

// The page command as the program routes it: task, blocking pool, exchange, JSON with base64.
void KvFetch(benchmark::State& state, bool programCertificates) {
  std::string trusted = hub().authority();
  if (programCertificates) {
    const auto carried = publicRootCertificates();
    trusted.append(carried.begin(), carried.end());
  }
  const InvokeHandler route =
      routeCommands(systemCommands(testHubBridge(hub().baseUrl(), trusted), ""), spawnTask);
  const std::string url = hub().baseUrl() + pathOf(state.range(0));
  for (auto _ : state) {
    const std::string answer = callKvFetch(route, url);
    if (answer.starts_with("failed")) state.SkipWithError(answer.c_str());
    benchmark::DoNotOptimize(answer);
  }
  state.SetItemsProcessed(state.iterations());
}

void KvFetchTestAuthority(benchmark::State& state) { KvFetch(state, false); }
// With the program's carried list as well, which every handle loads anew.
void KvFetchCarriedList(benchmark::State& state) { KvFetch(state, true); }

BENCHMARK(DirectLibcurl)
    ->Arg(0)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(KvFetchTestAuthority)
    ->Arg(0)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(KvFetchCarriedList)
    ->Arg(0)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The process's resident memory now and at its peak since the last reset, in KiB.
long statusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// One 64 MiB answer, held as the bridge hands it to the page.
void reportPeakMemory() {
  const InvokeHandler route = routeCommands(
      systemCommands(testHubBridge(hub().baseUrl(), hub().authority()), ""), spawnTask);
  callKvFetch(route, hub().baseUrl() + "status/200");  // threads and libraries warmed up
  resetPeak();
  const long resting = statusKib("VmRSS:");
  const std::string answer = callKvFetch(route, hub().baseUrl() + "bytes/67108864");
  const long peak = statusKib("VmHWM:");
  std::printf(
      "\n64 MiB answer: JSON text %.1f MiB; peak resident memory %.1f MiB above the %.1f "
      "MiB at rest\n",
      answer.size() / 1048576.0, (peak - resting) / 1024.0, resting / 1024.0);
}

}  // namespace
}  // namespace kelbo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  kelbo::reportPeakMemory();
  benchmark::Shutdown();
}
