// Stepping through a recording in the viewer: each step goes from the frame
// bar's request to the canvas holding the new frame with the panel updated,
// over the 8 frames of the 1024 x 768 JPEG-LS sample and back, starting from
// a freshly opened file.
// BM_FrameStepAtFileRate steps at the file's frame rate, as playing it does;
// BM_FrameStepBackToBack steps again as soon as a step ends, so the engine's
// decoding ahead has no time to finish and a step may wait for it.
// Target: max < 30 ms per step at the file's rate, and the median well under
// the file's frame interval. Counters: median_ms, max_ms, interval_ms
// (1000 / the file's rate), and cpu_median_ms, cpu_max_ms: the GUI thread's
// own CPU time per step, which on a busy machine tells the step's cost apart
// from time spent preempted or waiting.
// Skips when the engine or the sample is absent.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "flir_sdk/sdk_loader.h"
#include "frame_bar.h"
#include "heap_tuning.h"
#include "image_canvas.h"
#include "thermal_viewer_app.h"

namespace {

using quarn::viewer::ThermalViewerApp;

double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const QString kSample = QStringLiteral(QUARN_SAMPLES_DIR "/t1030sc_SampleCSQ.csq");

// Lets the event loop run, as it does between a playing timer's ticks.
void idle_until(std::chrono::steady_clock::time_point until) {
  while (std::chrono::steady_clock::now() < until) {
    QCoreApplication::processEvents();
    QThread::usleep(200);
  }
}

void step_through_sample(benchmark::State& state, bool at_file_rate) {
  if (!flir_sdk::is_sdk_loaded() || !QFileInfo(kSample).isFile()) {
    state.SkipWithError("engine or sample missing");
    return;
  }
  ThermalViewerApp window;
  window.resize(1400, 900);
  window.show();
  QCoreApplication::processEvents();
  window._open_image(kSample);
  while (!window._follow_index()) QThread::msleep(1);
  if (!window._thermal_image.is_sequence()) {
    state.SkipWithError("the sample did not open as a recording");
    return;
  }
  quarn::viewer::FrameBar* bar = window._frame_bar;
  const size_t frames = bar->frame_count();
  std::vector<double> step_ms;
  std::vector<double> cpu_ms;
  std::chrono::steady_clock::time_point last_step;

  const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / window._thermal_image.playback_rate()));
  for (auto _ : state) {
    for (size_t step = 1; step < 2 * frames - 1; ++step) {
      if (at_file_rate && !step_ms.empty()) idle_until(last_step + interval);
      last_step = std::chrono::steady_clock::now();
      const qint64 before = window._canvas->image()->cacheKey();
      const double cpu0 = thread_cpu_ms();
      const auto t0 = std::chrono::steady_clock::now();
      bar->request_step(step < frames ? 1 : -1);
      const auto t1 = std::chrono::steady_clock::now();
      const double cpu1 = thread_cpu_ms();
      if (window._canvas->image()->cacheKey() != before) {
        step_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        cpu_ms.push_back(cpu1 - cpu0);
      }
    }
  }
  if (step_ms.empty()) {
    state.SkipWithError("no step changed the picture");
    return;
  }
  state.counters["steps"] = static_cast<double>(step_ms.size());
  state.counters["median_ms"] = median(step_ms);
  state.counters["max_ms"] = step_ms.back();
  state.counters["cpu_median_ms"] = median(cpu_ms);
  state.counters["cpu_max_ms"] = cpu_ms.back();
  state.counters["interval_ms"] = 1000.0 / window._thermal_image.playback_rate();
}
void BM_FrameStepAtFileRate(benchmark::State& state) {
  step_through_sample(state, true);
}
void BM_FrameStepBackToBack(benchmark::State& state) {
  step_through_sample(state, false);
}
BENCHMARK(BM_FrameStepAtFileRate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FrameStepBackToBack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  quarn::viewer::keep_large_buffers_in_heap();  // as the viewer's own main does
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;  // keep the window's saved geometry out of the user's settings
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("ATLAS_C_SDK_DIR")) qputenv("ATLAS_C_SDK_DIR", QUARN_ENGINE_DIR);
  try {
    flir_sdk::initialize_sdk();
  } catch (const std::exception&) {
    // The benchmark reports the missing engine itself.
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
