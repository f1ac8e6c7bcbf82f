// The viewer's span drag: a scripted drag of the slider's high handle over 200
// value reports on a 640 x 480 radiometric JPEG. Each report goes from the
// slider's range_changed to the canvas holding the newly rendered picture.
// Target: median < 2 ms per report. Counters: median_ms, p95_ms, max_ms.
// Skips when the engine or the sample is absent.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "flir_sdk/sdk_loader.h"
#include "image_canvas.h"
#include "range_slider.h"
#include "thermal_viewer_app.h"

namespace {

using quarn::viewer::ThermalViewerApp;

const QString kSample = QStringLiteral(QUARN_SAMPLES_DIR "/sc660_IR_2412.jpg");
constexpr int kReports = 200;

void send_mouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons buttons) {
  const QPointF at(x, widget->height() / 2.0);
  QMouseEvent event(type, at, widget->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

void BM_SpanDragReport(benchmark::State& state) {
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
  quarn::viewer::RangeSlider* slider = window._range_slider;
  const auto [lower, upper] = slider->range();

  // The high handle walks two values per report down to the middle of the
  // range and back, over and over, until 200 reports have gone out.
  slider->set_values(lower, upper);
  std::vector<int> path;
  int value = upper;
  int direction = -2;
  while (static_cast<int>(path.size()) < kReports) {
    if (value + direction < (lower + upper) / 2 || value + direction > upper) direction = -direction;
    value += direction;
    path.push_back(slider->_val_to_x(value));
  }
  std::vector<double> report_ms;

  for (auto _ : state) {
    report_ms.clear();
    send_mouse(slider, QEvent::MouseButtonPress, slider->_val_to_x(upper), Qt::LeftButton);
    for (const int x : path) {
      const qint64 before = window._canvas->image()->cacheKey();
      const auto t0 = std::chrono::steady_clock::now();
      send_mouse(slider, QEvent::MouseMove, x, Qt::LeftButton);
      const auto t1 = std::chrono::steady_clock::now();
      if (window._canvas->image()->cacheKey() != before) {
        report_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      }
    }
    send_mouse(slider, QEvent::MouseButtonRelease, 0, Qt::NoButton);
    state.PauseTiming();
    slider->set_values(lower, upper);
    state.ResumeTiming();
  }
  if (report_ms.empty()) {
    state.SkipWithError("the drag changed no picture");
    return;
  }
  std::sort(report_ms.begin(), report_ms.end());
  state.counters["reports"] = static_cast<double>(report_ms.size());
  state.counters["median_ms"] = report_ms[report_ms.size() / 2];
  state.counters["p95_ms"] = report_ms[report_ms.size() * 95 / 100];
  state.counters["max_ms"] = report_ms.back();
}
BENCHMARK(BM_SpanDragReport)->Unit(benchmark::kMillisecond)->Iterations(5);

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
