// Moving a measurement line with the select tool on a 640 x 480 radiometric
// JPEG while the plots are shown: each pointer step moves the line in the
// engine, refreshes the measurement table and the canvas, and re-reads the
// profile. Target: median < 16 ms per step (one step per display frame).
// Counters: median_ms, p95_ms, max_ms. Skips when the engine or the sample
// is absent.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "flir_sdk/sdk_loader.h"
#include "image_canvas.h"
#include "measure_toolbar.h"
#include "measure_tools.h"
#include "plot_dock.h"
#include "thermal_viewer_app.h"

namespace {

using quarn::viewer::MeasureTool;
using quarn::viewer::ThermalViewerApp;

const QString kSample = QStringLiteral(QUARN_SAMPLES_DIR "/sc660_IR_2412.jpg");
constexpr int kSteps = 100;

void send_mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, widget->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

void BM_ShapeMoveStep(benchmark::State& state) {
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
  quarn::viewer::ImageCanvas* canvas = window._canvas;
  quarn::viewer::MeasureTools* tools = window._measure_tools;
  const auto at = [&](double x, double y) { return canvas->_meas_coord(x + 0.5, y + 0.5); };

  tools->toolbar()->tool_action(MeasureTool::line)->trigger();
  send_mouse(canvas, QEvent::MouseButtonPress, at(100, 100), Qt::LeftButton);
  send_mouse(canvas, QEvent::MouseButtonRelease, at(400, 300), Qt::NoButton);
  tools->plots()->show();
  tools->toolbar()->tool_action(MeasureTool::select)->trigger();

  std::vector<double> step_ms;
  int moves = 0;
  const auto line_points = [&] {
    for (const auto& measurement : canvas->measurements())
      if (measurement.mtype == "polyline")
        return measurement.points.value_or(std::vector<flir_sdk::IntPair>{});
    return std::vector<flir_sdk::IntPair>{};
  };
  for (auto _ : state) {
    step_ms.clear();
    send_mouse(canvas, QEvent::MouseButtonPress, at(250, 200), Qt::LeftButton);
    for (int step = 1; step <= kSteps; ++step) {
      const double offset = step % 2 == 0 ? step / 4.0 : -step / 4.0;
      const auto before = line_points();
      const auto t0 = std::chrono::steady_clock::now();
      send_mouse(canvas, QEvent::MouseMove, at(250 + offset, 200 + offset / 2), Qt::LeftButton);
      const auto t1 = std::chrono::steady_clock::now();
      if (line_points() == before) continue;  // the pointer stayed within a pixel
      ++moves;
      step_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    send_mouse(canvas, QEvent::MouseButtonRelease, at(250, 200), Qt::NoButton);
  }
  if (step_ms.empty()) {
    state.SkipWithError("the drag moved no line");
    return;
  }
  std::sort(step_ms.begin(), step_ms.end());
  state.counters["moves"] = moves;
  state.counters["median_ms"] = step_ms[step_ms.size() / 2];
  state.counters["p95_ms"] = step_ms[step_ms.size() * 95 / 100];
  state.counters["max_ms"] = step_ms.back();
}
BENCHMARK(BM_ShapeMoveStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a unit or parameter change adds while the plots are shown: the profile
// of a selected line and the histogram, both read from the matrix anew.
void BM_PlotRefresh(benchmark::State& state) {
  if (!flir_sdk::is_sdk_loaded() || !QFileInfo(kSample).isFile()) {
    state.SkipWithError("engine or sample missing");
    return;
  }
  ThermalViewerApp window;
  window.resize(1400, 900);
  window.show();
  QCoreApplication::processEvents();
  window._open_image(kSample);
  if (!window._thermal_image) {
    state.SkipWithError("the sample did not open");
    return;
  }
  quarn::viewer::ImageCanvas* canvas = window._canvas;
  quarn::viewer::MeasureTools* tools = window._measure_tools;
  tools->toolbar()->tool_action(MeasureTool::line)->trigger();
  send_mouse(canvas, QEvent::MouseButtonPress, canvas->_meas_coord(10.5, 10.5), Qt::LeftButton);
  send_mouse(canvas, QEvent::MouseButtonRelease, canvas->_meas_coord(630.5, 470.5), Qt::NoButton);
  tools->plots()->show();
  for (auto _ : state) tools->refresh_plots();
}
BENCHMARK(BM_PlotRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;  // keep the window's saved geometry out of the user's settings
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("ATLAS_C_SDK_DIR")) qputenv("ATLAS_C_SDK_DIR", QUARN_ENGINE_DIR);
  try {
    flir_sdk::initialize_sdk();
  } catch (const std::exception&) {
    // Each benchmark reports the missing engine itself.
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
