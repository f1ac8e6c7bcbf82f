// The viewer's Right-key step: opening the next 640 x 480 radiometric JPEG of
// the folder through _on_next_image (what the Right key triggers), from the
// call to the window showing the new picture, panel and span bar.
// Target: < 100 ms per step. Skips when the engine or the samples are absent.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "flir_sdk/sdk_loader.h"
#include "heap_tuning.h"
#include "thermal_viewer_app.h"

namespace {

using quarn::viewer::ThermalViewerApp;

// Two different 640 x 480 JPEGs, alternated so each step really opens another file.
const QStringList kSamples = {QStringLiteral(QUARN_SAMPLES_DIR "/sc660_IR_2412.jpg"),
                              QStringLiteral(QUARN_SAMPLES_DIR "/a645sc_img_1.jpg")};
constexpr int kFolderSize = 20;

void BM_NextImageOpen(benchmark::State& state) {
  if (!flir_sdk::is_sdk_loaded()) {
    state.SkipWithError("engine missing");
    return;
  }
  QTemporaryDir folder;
  for (const QString& sample : kSamples) {
    if (!QFileInfo(sample).isFile()) {
      state.SkipWithError("samples missing");
      return;
    }
  }
  // The folder the user steps through: links to the samples, alternating.
  for (int index = 0; index < kFolderSize; ++index) {
    QFile::link(kSamples[index % 2],
                folder.filePath(QStringLiteral("img_%1.jpg").arg(index, 3, 10, QChar('0'))));
  }
  ThermalViewerApp window;
  window.resize(1400, 900);
  window.show();
  QCoreApplication::processEvents();
  window._open_image(folder.filePath(QStringLiteral("img_000.jpg")));

  for (auto _ : state) {
    if (window._folder_index >= kFolderSize - 1) {
      state.PauseTiming();
      window._open_image(folder.filePath(QStringLiteral("img_000.jpg")));
      state.ResumeTiming();
    }
    window._on_next_image();
    benchmark::DoNotOptimize(window._rendered_image);
  }
  if (!window._thermal_image) state.SkipWithError("an open failed");
}
BENCHMARK(BM_NextImageOpen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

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
