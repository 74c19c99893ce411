// Lookup with decompression of every served file, and how much compression saves on each.

#include <benchmark/benchmark.h>

#include <string>

#include "kelbo/served_files.h"

namespace {

// Times the path search and the decompression together, for one entry. The plain size is the same
// on each pass, so the one kept from the last pass serves the counters after the loop.
void lookUp(benchmark::State& state, const kelbo::ServedFileTable& table,
            const kelbo::ServedFile& file) {
  std::size_t plainSize = 0;
  for ([[maybe_unused]] auto _ : state) {
    auto plain = table.lookup(file.path);
    if (!plain) {
      state.SkipWithError("entry does not decompress");
      return;
    }
    plainSize = plain->size();
    benchmark::DoNotOptimize(plain);
  }
  // Throughput is counted in plain bytes, not compressed ones.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plainSize));
  state.counters["plain_bytes"] = static_cast<double>(plainSize);
  state.counters["compressed_bytes"] = static_cast<double>(file.data.size());
  // An empty file has no ratio; this avoids dividing by zero.
  if (plainSize > 0)
    state.counters["compressed/plain"] = static_cast<double>(file.data.size()) / plainSize;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const kelbo::ServedFileTable table = kelbo::embeddedServedFiles();
  // Benchmarks are registered at run time because the entries are known only from the table.
  for (const kelbo::ServedFile& file : table.entries()) {
    benchmark::RegisterBenchmark(("lookup " + std::string(file.path)).c_str(), lookUp, table, file);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
