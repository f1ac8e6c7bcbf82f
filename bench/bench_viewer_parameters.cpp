// The viewer's parameter editors: an emissivity change typed into the side
// panel on a 640 x 480 radiometric JPEG, timed from the spin box's value to
// the canvas holding the re-rendered picture and the panel showing the new
// statistics, parameters and colour scale, with the plots open on a drawn
// line (its profile and the histogram follow the change). 100 changes
// alternate between two values so every one moves the temperatures.
// Target: p95 ≤ 3 ms per change and one read of the temperature matrix per
// change. Counters: median_ms, p95_ms, max_ms, matrix_reads_per_change.
// Skips when the engine or the sample is absent.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sdk_loader.h"
#include "image_canvas.h"
#include "measure_toolbar.h"
#include "measure_tools.h"
#include "parameter_editor.h"
#include "plot_dock.h"
#include "shape_geometry.h"
#include "thermal_viewer_app.h"

namespace {

using quarn::viewer::ThermalParameter;
using quarn::viewer::ThermalViewerApp;

const QString kSample = QStringLiteral(QUARN_SAMPLES_DIR "/sc660_IR_2412.jpg");
constexpr int kChanges = 100;

// Counts the reads of the whole temperature matrix across the engine
// boundary: the work a change should do once.
int matrix_reads = 0;
decltype(&ACS_ThermalImage_getValues) engine_get_values = nullptr;

void counted_get_values(const ACS_ThermalImage* image, double* buffer, size_t size,
                        const ACS_Rectangle* area) {
  ++matrix_reads;
  engine_get_values(image, buffer, size, area);
}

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
  // A drawn line, selected for its profile, and the plots open.
  window._measure_tools->select(
      window._measure_tools->add({"polyline", {}, {}, {QPoint(50, 400), QPoint(300, 420)}}));
  window._measure_tools->toolbar()->plots_action()->trigger();
  QCoreApplication::processEvents();
  if (window._measure_tools->plots()->isHidden() || !window._measure_tools->selection()) {
    state.SkipWithError("the plots did not open on the drawn line");
    return;
  }
  QDoubleSpinBox* emissivity = window._parameter_editor->spin_box(ThermalParameter::EMISSIVITY);
  std::vector<double> change_ms;
  flir_sdk::ScopedSdkApi restore(false);
  engine_get_values = flir_sdk::sdk().ACS_ThermalImage_getValues;
  flir_sdk::sdk().ACS_ThermalImage_getValues = counted_get_values;
  matrix_reads = 0;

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
  state.counters["matrix_reads_per_change"] =
      static_cast<double>(matrix_reads) / static_cast<double>(state.iterations() * kChanges);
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
