// Speed of the engine through its C interface, loaded the way the viewer
// loads it (dlopen of libatlas_c_sdk.so from the build tree).
//   OpenAndStatistics  open a 640 x 480 radiometric JPEG and read its statistics (target < 5 ms)
//   TemperatureMatrix  all 640 x 480 temperatures of an open image (target < 1 ms)
//   OpenAndTemperatures  open a 640 x 480 radiometric JPEG and read all its
//                      temperatures (the baseline of the Python module's bench)
// The benchmarks skip when the sample or the engine library is absent.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"

namespace {

const std::filesystem::path kSample = std::filesystem::path(QUARN_SAMPLES_DIR) / "sc660_IR_2412.jpg";

// The few engine functions the benchmarks call, bound by name.
struct Engine {
  decltype(&ACS_ThermalImage_alloc) alloc = nullptr;
  decltype(&ACS_ThermalImage_free) free = nullptr;
  decltype(&ACS_ThermalImage_openFromFile) open = nullptr;
  decltype(&ACS_ThermalImage_getWidth) width = nullptr;
  decltype(&ACS_ThermalImage_getHeight) height = nullptr;
  decltype(&ACS_ThermalImage_getValues) values = nullptr;
  decltype(&ACS_ThermalImage_getStatistics) statistics = nullptr;
  decltype(&ACS_ImageStatistics_getMin) min = nullptr;
  decltype(&ACS_ImageStatistics_getMax) max = nullptr;
  decltype(&ACS_ImageStatistics_getAverage) average = nullptr;
  decltype(&ACS_ImageStatistics_getStandardDeviation) std_dev = nullptr;
  decltype(&ACS_ImageStatistics_getHotSpot) hot_spot = nullptr;
  decltype(&ACS_getLastErrorCode) last_error = nullptr;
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
    e.loaded = bind(library, "ACS_ThermalImage_alloc", e.alloc) &&
               bind(library, "ACS_ThermalImage_free", e.free) &&
               bind(library, "ACS_ThermalImage_openFromFile", e.open) &&
               bind(library, "ACS_ThermalImage_getWidth", e.width) &&
               bind(library, "ACS_ThermalImage_getHeight", e.height) &&
               bind(library, "ACS_ThermalImage_getValues", e.values) &&
               bind(library, "ACS_ThermalImage_getStatistics", e.statistics) &&
               bind(library, "ACS_ImageStatistics_getMin", e.min) &&
               bind(library, "ACS_ImageStatistics_getMax", e.max) &&
               bind(library, "ACS_ImageStatistics_getAverage", e.average) &&
               bind(library, "ACS_ImageStatistics_getStandardDeviation", e.std_dev) &&
               bind(library, "ACS_ImageStatistics_getHotSpot", e.hot_spot) &&
               bind(library, "ACS_getLastErrorCode", e.last_error);
    return e;
  }();
  return loaded;
}

// Minor page faults of this process so far: on a virtual machine each costs
// microseconds, and fresh buffers are where opening a file spends its time.
double page_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

bool ready(benchmark::State& state) {
  if (!std::filesystem::exists(kSample)) {
    state.SkipWithError(("sample absent: " + kSample.string()).c_str());
    return false;
  }
  if (!engine().loaded) {
    state.SkipWithError("engine library not found under " QUARN_ENGINE_DIR "/lib");
    return false;
  }
  return true;
}

void OpenAndStatistics(benchmark::State& state) {
  if (!ready(state)) return;
  const Engine& e = engine();
  const double faults_before = page_faults();
  for (auto _ : state) {
    ACS_ThermalImage* image = e.alloc();
    e.open(image, kSample.c_str());
    const ACS_ImageStatistics* stats = e.statistics(image);
    if (stats == nullptr) {
      state.SkipWithError("opening the sample failed");
      e.free(image);
      return;
    }
    benchmark::DoNotOptimize(e.min(stats).value + e.max(stats).value + e.average(stats).value +
                             e.std_dev(stats).value + e.hot_spot(stats).x);
    e.free(image);
  }
  state.counters["page_faults"] =
      benchmark::Counter(page_faults() - faults_before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(OpenAndStatistics)->Unit(benchmark::kMillisecond);

void TemperatureMatrix(benchmark::State& state) {
  if (!ready(state)) return;
  const Engine& e = engine();
  ACS_ThermalImage* image = e.alloc();
  e.open(image, kSample.c_str());
  const size_t pixels = static_cast<size_t>(e.width(image)) * static_cast<size_t>(e.height(image));
  std::vector<double> matrix(pixels);
  if (pixels == 0 || e.last_error() != 0) {
    state.SkipWithError("opening the sample failed");
    e.free(image);
    return;
  }
  for (auto _ : state) {
    e.values(image, matrix.data(), matrix.size() * sizeof(double), nullptr);
    benchmark::DoNotOptimize(matrix.data());
    benchmark::ClobberMemory();
  }
  e.free(image);
}
BENCHMARK(TemperatureMatrix)->Unit(benchmark::kMillisecond);

void OpenAndTemperatures(benchmark::State& state) {
  if (!ready(state)) return;
  const Engine& e = engine();
  std::vector<double> matrix;
  for (auto _ : state) {
    ACS_ThermalImage* image = e.alloc();
    e.open(image, kSample.c_str());
    matrix.resize(static_cast<size_t>(e.width(image)) * static_cast<size_t>(e.height(image)));
    if (matrix.empty() || e.last_error() != 0) {
      state.SkipWithError("opening the sample failed");
      e.free(image);
      return;
    }
    e.values(image, matrix.data(), matrix.size() * sizeof(double), nullptr);
    benchmark::DoNotOptimize(matrix.data());
    e.free(image);
  }
}
BENCHMARK(OpenAndTemperatures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
