// Sequences through the engine's C interface, loaded the way the viewer
// loads it (dlopen of libatlas_c_sdk.so from the build tree):
//   OpenLargeSequence   open a 2.2 GB .seq made by repeating the SC660
//                       recording's frames and read its last frame (targets:
//                       under 50 ms, under 50 MB resident; counters report the
//                       process's resident memory and its growth)
//   OpenLargeSequenceCold  the same with the file's pages dropped first: the
//                       first frame (target under 100 ms; the rest is
//                       indexed behind it), the frame count, and the share
//                       of the file read from storage (target at most 5 %)
//   UncompressedFrames  640 x 480 uncompressed frames to full temperature
//                       matrices, frame after frame (target 2,000 frames/s)
//   JpegLsFrames        the 1024 x 768 JPEG-LS frames of the CSQ recording to
//                       full temperature matrices (target 30 frames/s)
// Frame rates are by the clock: JPEG-LS frames are decoded ahead on a second
// thread, which the calling thread's CPU time would leave out.
// The synthetic recordings are written once into the build's bench-tmp
// folder, never into the project. The benchmarks skip when a sample or the
// engine library is absent.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSeq = fs::path(QUARN_SAMPLES_DIR) / "sc660_SampleSEQ.seq";
const fs::path kCsq = fs::path(QUARN_SAMPLES_DIR) / "t1030sc_SampleCSQ.csq";
constexpr uint64_t kLargeSize = 2'200'000'000;

struct Engine {
  decltype(&ACS_ThermalSequencePlayer_alloc) alloc = nullptr;
  decltype(&ACS_ThermalSequencePlayer_free) free = nullptr;
  decltype(&ACS_ThermalSequencePlayer_frameCount) count = nullptr;
  decltype(&ACS_ThermalSequencePlayer_getFrame) frame = nullptr;
  decltype(&ACS_ThermalImage_getWidth) width = nullptr;
  decltype(&ACS_ThermalImage_getHeight) height = nullptr;
  decltype(&ACS_ThermalImage_getValues) values = nullptr;
  bool loaded = false;
};

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const Engine& engine() {
  static const Engine loaded = [] {
    Engine e;
    const std::string path = std::string(QUARN_ENGINE_DIR) + "/lib/libatlas_c_sdk.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept for the process's life
    if (library == nullptr) return e;
    e.loaded = bind(library, "ACS_ThermalSequencePlayer_alloc", e.alloc) &&
               bind(library, "ACS_ThermalSequencePlayer_free", e.free) &&
               bind(library, "ACS_ThermalSequencePlayer_frameCount", e.count) &&
               bind(library, "ACS_ThermalSequencePlayer_getFrame", e.frame) &&
               bind(library, "ACS_ThermalImage_getWidth", e.width) &&
               bind(library, "ACS_ThermalImage_getHeight", e.height) &&
               bind(library, "ACS_ThermalImage_getValues", e.values);
    return e;
  }();
  return loaded;
}

bool ready(benchmark::State& state, const fs::path& sample) {
  if (!fs::exists(sample)) {
    state.SkipWithError(("sample absent: " + sample.string()).c_str());
    return false;
  }
  if (!engine().loaded) {
    state.SkipWithError("engine library not found under " QUARN_ENGINE_DIR "/lib");
    return false;
  }
  return true;
}

// The sample's frames repeated until the file holds at least `size` bytes;
// written once and reused while its size fits.
fs::path repeated_recording(const fs::path& sample, const std::string& name, uint64_t size) {
  const fs::path folder = QUARN_BENCH_TMP;
  fs::create_directories(folder);
  const fs::path path = folder / name;
  std::ifstream in(sample, std::ios::binary);
  const std::vector<char> frames((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const uint64_t copies = (size + frames.size() - 1) / frames.size();
  std::error_code ec;
  if (fs::file_size(path, ec) == copies * frames.size()) return path;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (uint64_t i = 0; i < copies; ++i) out.write(frames.data(), static_cast<std::streamsize>(frames.size()));
  return path;
}

double resident_mb() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void OpenLargeSequence(benchmark::State& state) {
  if (!ready(state, kSeq)) return;
  const Engine& e = engine();
  const fs::path path = repeated_recording(kSeq, "large.seq", kLargeSize);
  const double before = resident_mb();
  double after = before;
  size_t frames = 0;
  for (auto _ : state) {
    ACS_ThermalSequencePlayer* player = e.alloc(path.c_str());
    if (player == nullptr) {
      state.SkipWithError("opening the large recording failed");
      return;
    }
    frames = e.count(player);
    ACS_ThermalImage* last = e.frame(player, frames - 1);
    if (last == nullptr || e.width(last) != 640) {
      state.SkipWithError("the last frame could not be read");
      e.free(player);
      return;
    }
    after = resident_mb();
    e.free(player);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
  state.counters["resident_MB"] = after;
  state.counters["resident_growth_MB"] = after - before;
}
BENCHMARK(OpenLargeSequence)->Unit(benchmark::kMillisecond);

// Bytes this process has had read from storage (/proc/self/io), 0 unknown.
uint64_t storage_read_bytes() {
  uint64_t bytes = 0;
  if (FILE* io = std::fopen("/proc/self/io", "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, io))
      if (std::sscanf(line, "read_bytes: %lu", &bytes) == 1) break;
    std::fclose(io);
  }
  return bytes;
}

// Drops the file's pages from the cache: all caches where the process may,
// else the file's own (POSIX_FADV_DONTNEED), so the next read is cold.
void drop_cached(const fs::path& path) {
  ::sync();
  if (FILE* drop = std::fopen("/proc/sys/vm/drop_caches", "w")) {
    std::fputs("3\n", drop);
    std::fclose(drop);
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// The same 2.2 GB recording opened cold: the first frame, then the frame
// count (the index of every frame header), and how much of the file was
// read from storage for both.
void OpenLargeSequenceCold(benchmark::State& state) {
  if (!ready(state, kSeq)) return;
  const Engine& e = engine();
  const fs::path path = repeated_recording(kSeq, "large.seq", kLargeSize);
  double first_ms = 0, count_ms = 0, read_mb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drop_cached(path);
    const uint64_t read_before = storage_read_bytes();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    ACS_ThermalSequencePlayer* player = e.alloc(path.c_str());
    if (player == nullptr || e.frame(player, 0) == nullptr) {
      state.SkipWithError("opening the large recording failed");
      if (player) e.free(player);
      return;
    }
    const auto first = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(e.count(player));
    const auto counted = std::chrono::steady_clock::now();
    e.free(player);
    first_ms = std::chrono::duration<double, std::milli>(first - start).count();
    count_ms = std::chrono::duration<double, std::milli>(counted - start).count();
    read_mb = static_cast<double>(storage_read_bytes() - read_before) / (1024.0 * 1024.0);
  }
  state.counters["first_frame_ms"] = first_ms;
  state.counters["counted_ms"] = count_ms;
  state.counters["read_MB"] = read_mb;
  state.counters["read_percent"] =
      100.0 * read_mb * 1024.0 * 1024.0 / static_cast<double>(fs::file_size(path));
}
BENCHMARK(OpenLargeSequenceCold)->Unit(benchmark::kMillisecond)->Iterations(3);

// Decodes the recording's frames in turn into full temperature matrices.
void read_frames(benchmark::State& state, const fs::path& path) {
  const Engine& e = engine();
  ACS_ThermalSequencePlayer* player = e.alloc(path.c_str());
  if (player == nullptr) {
    state.SkipWithError("opening the recording failed");
    return;
  }
  const size_t frames = e.count(player);
  ACS_ThermalImage* first = e.frame(player, 0);
  std::vector<double> matrix(static_cast<size_t>(e.width(first)) * static_cast<size_t>(e.height(first)));
  size_t next = 1;
  for (auto _ : state) {
    ACS_ThermalImage* frame = e.frame(player, next);
    if (frame == nullptr) {
      state.SkipWithError("a frame could not be read");
      break;
    }
    e.values(frame, matrix.data(), matrix.size() * sizeof(double), nullptr);
    benchmark::DoNotOptimize(matrix.data());
    benchmark::ClobberMemory();
    next = (next + 1) % frames;
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  e.free(player);
}

void UncompressedFrames(benchmark::State& state) {
  if (!ready(state, kSeq)) return;
  read_frames(state, repeated_recording(kSeq, "uncompressed.seq", 100'000'000));
}
BENCHMARK(UncompressedFrames)->Unit(benchmark::kMicrosecond)->UseRealTime();

void JpegLsFrames(benchmark::State& state) {
  if (!ready(state, kCsq)) return;
  read_frames(state, kCsq);
}
BENCHMARK(JpegLsFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
