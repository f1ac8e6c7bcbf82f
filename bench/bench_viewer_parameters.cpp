// The viewer's parameter editors: an emissivity change typed into the side
// panel on a 640 x 480 radiometric JPEG, timed from the spin box's value to
// the canvas holding the re-rendered picture and the panel showing the new
// statistics, parameters and colour scale. 100 changes alternate between
// two values so every one moves the temperatures.
// Target: ≤ 50 ms per change. Counters: median_ms, p95_ms, max_ms.
// Skips when the engine or the sample is absent.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "flir_sdk/sdk_loader.h"
#include "image_canvas.h"
#include "parameter_editor.h"
#include "thermal_viewer_app.h"

namespace {

using quarn::viewer::ThermalParameter;
using quarn::viewer::ThermalViewerApp;

const QString kSample = QStringLiteral(QUARN_SAMPLES_DIR "/sc660_IR_2412.jpg");
constexpr int kChanges = 100;

void BM_ParameterChange(benchmark::State& state) {
  if (!flir_sdk::is_sdk_loaded() || !QFileInfo(kSample).isFile()) {
    state.SkipWithError("engine or sample missing");
    return;
  }
  ThermalViewerApp window;
  window.resize(1400, 900);
  window.show();
  QCoreApplication::processEvents();
  window._open_image(kSample);
  if (!window._thermal_image || window._rendered_image->width() != 640) {
    state.SkipWithError("the sample did not open");
    return;
  }
  QDoubleSpinBox* emissivity = window._parameter_editor->spin_box(ThermalParameter::EMISSIVITY);
  std::vector<double> change_ms;

  for (auto _ : state) {
    change_ms.clear();
    for (int i = 0; i < kChanges; ++i) {
      const qint64 before = window._canvas->image()->cacheKey();
      const QString average_before = window._lbl_avg->text();
      const auto t0 = std::chrono::steady_clock::now();
      emissivity->setValue(i % 2 == 0 ? 0.62 : 0.95);
      const auto t1 = std::chrono::steady_clock::now();
      if (window._canvas->image()->cacheKey() == before || window._lbl_avg->text() == average_before) {
        state.SkipWithError("a change left the picture or the panel as it was");
        return;
      }
      change_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
  }
  std::sort(change_ms.begin(), change_ms.end());
  state.counters["changes"] = static_cast<double>(change_ms.size());
  state.counters["median_ms"] = change_ms[change_ms.size() / 2];
  state.counters["p95_ms"] = change_ms[change_ms.size() * 95 / 100];
  state.counters["max_ms"] = change_ms.back();
}
BENCHMARK(BM_ParameterChange)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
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
