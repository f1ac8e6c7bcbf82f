// What one file costs a fresh process: `quarn-thermal info` of a sample, and
// `quarn-thermal --version` for the process alone, each run as a process of
// its own (posix_spawn and wait, no shell), in wall time per run. Target: one
// file within 5 ms end to end. Files never load the engine's camera module
// (docs/ARCHITECTURE.md), which alone brought about 20 libraries to load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the tool with `arguments`, its output thrown away; true when it succeeded.
bool run_tool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(QUARN_TOOL_PATH)};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, QUARN_TOOL_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void FreshProcessInfoOfOneFile(benchmark::State& state) {
  const fs::path sample = fs::path(QUARN_SAMPLES_DIR) / "e40_FLIR8565.jpg";
  if (!fs::exists(sample)) {
    state.SkipWithError("sample missing: e40_FLIR8565.jpg");
    return;
  }
  for (auto _ : state) {
    if (!run_tool({"info", sample.string()})) {
      state.SkipWithError("quarn-thermal info failed");
      break;
    }
  }
}
BENCHMARK(FreshProcessInfoOfOneFile)->UseRealTime()->Unit(benchmark::kMillisecond);

void FreshProcessVersion(benchmark::State& state) {
  for (auto _ : state) {
    if (!run_tool({"--version"})) {
      state.SkipWithError("quarn-thermal --version failed");
      break;
    }
  }
}
BENCHMARK(FreshProcessVersion)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
