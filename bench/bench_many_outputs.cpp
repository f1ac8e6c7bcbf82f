// Runs that write many small files: `temps` over 2,000 small images into one
// folder and `frames` of a 10,000-frame recording as CSV, in files per
// second. Each output used to cost its own fsync (and its folder's); now a
// run flushes its file system once per batch of outputs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/fff_fixture.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::path(QUARN_BENCH_TMP) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Seconds the tool took for `arguments`.
double run_tool(const std::string& arguments) {
  const std::string command = std::string(QUARN_TOOL_PATH) + " " + arguments + " >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ManyOutputsTemps(benchmark::State& state) {
  constexpr int kFiles = 2000;
  const fs::path in = scratch("many_outputs_in");
  const auto fff = quarn::test::valid_fff();
  for (int i = 0; i < kFiles; ++i) write_bytes(in / ("f" + std::to_string(i) + ".fff"), fff);
  for (auto _ : state) {
    const fs::path out = scratch("many_outputs_out");
    const double seconds = run_tool("temps --jobs 2 " + in.string() + " -o " + out.string());
    if (seconds < 0) state.SkipWithError("temps failed");
    state.SetIterationTime(seconds);
  }
  state.counters["files_per_s"] =
      benchmark::Counter(kFiles * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ManyOutputsTemps)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void ManyOutputsFrames(benchmark::State& state) {
  constexpr int kFrames = 10000;
  const fs::path in = scratch("many_frames_in");
  const auto frame = quarn::test::valid_fff(quarn::ByteOrder::little);
  std::vector<uint8_t> recording;
  for (int i = 0; i < kFrames; ++i) recording.insert(recording.end(), frame.begin(), frame.end());
  write_bytes(in / "small.seq", recording);
  for (auto _ : state) {
    const fs::path out = scratch("many_frames_out");
    const double seconds = run_tool("frames " + (in / "small.seq").string() + " -o " + out.string());
    if (seconds < 0) state.SkipWithError("frames failed");
    state.SetIterationTime(seconds);
  }
  state.counters["files_per_s"] =
      benchmark::Counter(kFrames * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ManyOutputsFrames)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
