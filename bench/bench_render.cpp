// Rendering speed of the engine: the viewer's span drag on a 640 x 480
// image (a new span every frame, so the colour table is rebuilt each time),
// an unchanged re-render, every colour distribution, and MSX fusion.
// Measured twice: through the engine's C interface alone, and through the
// access layer's render_to_buffer, which adds the copy the viewer keeps.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "atlas_c_sdk.h"
#include "flir_sdk/sdk_loader.h"
#include "flir_sdk/thermal_image.h"

namespace {

const std::string kSamples = QUARN_SAMPLES_DIR;

void load_engine() {
  if (!flir_sdk::is_sdk_loaded()) flir_sdk::_load_sdk(QUARN_ENGINE_DIR);
}

std::string sample(const char* name) {
  return (std::filesystem::path(kSamples) / name).string();
}

// The engine's own functions, bound from the library the access layer loaded.
struct Engine {
  decltype(&ACS_ThermalImage_alloc) alloc;
  decltype(&ACS_ThermalImage_free) free;
  decltype(&ACS_ThermalImage_openFromFile) open;
  decltype(&ACS_ImageColorizer_alloc) colorizer_alloc;
  decltype(&ACS_ImageColorizer_free) colorizer_free;
  decltype(&ACS_ImageColorizer_asColorizer) as_colorizer;
  decltype(&ACS_Colorizer_asRenderer) as_renderer;
  decltype(&ACS_Colorizer_setAutoScale) set_auto_scale;
  decltype(&ACS_ThermalImage_getScale) get_scale;
  decltype(&ACS_Scale_setScale) set_scale;
  decltype(&ACS_Renderer_update) update;
  decltype(&ACS_Renderer_getImage) get_image;
};

template <typename F>
void bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  if (function == nullptr) throw std::runtime_error(std::string("missing ") + name);
}

const Engine& engine() {
  static const Engine bound = [] {
    load_engine();
    const auto path = std::filesystem::path(QUARN_ENGINE_DIR) / "lib" / "libatlas_c_sdk.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) throw std::runtime_error("engine library is not loaded");
    Engine e{};
    bind(library, "ACS_ThermalImage_alloc", e.alloc);
    bind(library, "ACS_ThermalImage_free", e.free);
    bind(library, "ACS_ThermalImage_openFromFile", e.open);
    bind(library, "ACS_ImageColorizer_alloc", e.colorizer_alloc);
    bind(library, "ACS_ImageColorizer_free", e.colorizer_free);
    bind(library, "ACS_ImageColorizer_asColorizer", e.as_colorizer);
    bind(library, "ACS_Colorizer_asRenderer", e.as_renderer);
    bind(library, "ACS_Colorizer_setAutoScale", e.set_auto_scale);
    bind(library, "ACS_ThermalImage_getScale", e.get_scale);
    bind(library, "ACS_Scale_setScale", e.set_scale);
    bind(library, "ACS_Renderer_update", e.update);
    bind(library, "ACS_Renderer_getImage", e.get_image);
    return e;
  }();
  return bound;
}

bool has_sample(benchmark::State& state, const char* name) {
  if (std::filesystem::exists(sample(name))) return true;
  state.SkipWithError("sample file missing (QUARN_SAMPLES_DIR)");
  return false;
}

// C interface only: a new span per frame, as while dragging a slider handle.
void BM_EngineSpanDrag_640x480(benchmark::State& state) {
  if (!has_sample(state, "sc660_IR_2412.jpg")) return;
  const Engine& e = engine();
  ACS_ThermalImage* image = e.alloc();
  e.open(image, sample("sc660_IR_2412.jpg").c_str());
  ACS_ImageColorizer* colorizer = e.colorizer_alloc(image);
  ACS_Renderer* renderer = e.as_renderer(e.as_colorizer(colorizer));
  ACS_Scale* scale = e.get_scale(image);
  double low = 22.0;
  for (auto _ : state) {
    low = low > 25.0 ? 22.0 : low + 0.1;
    e.set_scale(scale, ACS_ThermalValue{low, 0, 1}, ACS_ThermalValue{low + 8.0, 0, 1});
    e.update(renderer);
    benchmark::DoNotOptimize(e.get_image(renderer));
  }
  e.colorizer_free(colorizer);
  e.free(image);
}
BENCHMARK(BM_EngineSpanDrag_640x480)->Unit(benchmark::kMicrosecond);

// C interface only: the same settings again (colour table reused).
void BM_EngineRerender_640x480(benchmark::State& state) {
  if (!has_sample(state, "sc660_IR_2412.jpg")) return;
  const Engine& e = engine();
  ACS_ThermalImage* image = e.alloc();
  e.open(image, sample("sc660_IR_2412.jpg").c_str());
  ACS_ImageColorizer* colorizer = e.colorizer_alloc(image);
  ACS_Renderer* renderer = e.as_renderer(e.as_colorizer(colorizer));
  e.set_auto_scale(e.as_colorizer(colorizer), false);
  for (auto _ : state) {
    e.update(renderer);
    benchmark::DoNotOptimize(e.get_image(renderer));
  }
  e.colorizer_free(colorizer);
  e.free(image);
}
BENCHMARK(BM_EngineRerender_640x480)->Unit(benchmark::kMicrosecond);

// Access layer: what the viewer pays per span drag step (render + copy).
void BM_ViewerSpanDrag_640x480(benchmark::State& state) {
  if (!has_sample(state, "sc660_IR_2412.jpg")) return;
  load_engine();
  auto image = flir_sdk::ThermalImage::open(sample("sc660_IR_2412.jpg"));
  image.set_auto_scale(false);
  double low = 22.0;
  for (auto _ : state) {
    low = low > 25.0 ? 22.0 : low + 0.1;
    image.set_scale_range(low, low + 8.0);
    benchmark::DoNotOptimize(image.render_to_buffer());
  }
}
BENCHMARK(BM_ViewerSpanDrag_640x480)->Unit(benchmark::kMicrosecond);

// Every colour distribution on the 640 x 480 image, span changing per frame.
void BM_Distribution_640x480(benchmark::State& state) {
  if (!has_sample(state, "sc660_IR_2412.jpg")) return;
  load_engine();
  auto image = flir_sdk::ThermalImage::open(sample("sc660_IR_2412.jpg"));
  image.set_color_distribution_mode(static_cast<flir_sdk::ColorDistributionMode>(state.range(0)));
  double low = 22.0;
  for (auto _ : state) {
    low = low > 25.0 ? 22.0 : low + 0.1;
    image.set_scale_range(low, low + 8.0);
    benchmark::DoNotOptimize(image.render_to_buffer());
  }
}
BENCHMARK(BM_Distribution_640x480)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// MSX of a 640 x 480 image over its 2592 x 1944 photo (741 x 556 output).
void BM_Msx_T640(benchmark::State& state) {
  if (!has_sample(state, "t640_FLIR_T640.jpg")) return;
  load_engine();
  auto image = flir_sdk::ThermalImage::open(sample("t640_FLIR_T640.jpg"));
  image.set_fusion_mode(flir_sdk::FusionMode::MSX);
  benchmark::DoNotOptimize(image.render_to_buffer());  // decodes the photo once
  for (auto _ : state) benchmark::DoNotOptimize(image.render_to_buffer());
}
BENCHMARK(BM_Msx_T640)->Unit(benchmark::kMillisecond);

// Three isotherms (above, below, interval) painted over the 640 x 480 image:
// render + copy as the viewer pays it, with the span changing per frame
// (colour table rebuilt, isotherm table reused), and with an isotherm
// changing per frame (isotherm table rebuilt too).
void BM_Isotherms3_640x480(benchmark::State& state) {
  if (!has_sample(state, "sc660_IR_2412.jpg")) return;
  load_engine();
  auto image = flir_sdk::ThermalImage::open(sample("sc660_IR_2412.jpg"));
  image.set_auto_scale(false);
  const size_t hot = image.add_isotherm_above(32.0);
  image.add_isotherm_below(24.0, {0, 0, 191}, flir_sdk::BLENDING_TRANSPARENT);
  image.add_isotherm_interval(27.0, 28.0, {0, 191, 0}, flir_sdk::BLENDING_FOLLOW_Y);
  const bool change_isotherm = state.range(0) != 0;
  double low = 22.0;
  for (auto _ : state) {
    low = low > 25.0 ? 22.0 : low + 0.1;
    if (change_isotherm) {
      image.update_isotherm_type(hot, flir_sdk::ISOTHERM_ABOVE,
                                 flir_sdk::IsothermValues{.cutoff = low + 8.0});
    } else {
      image.set_scale_range(low, low + 8.0);
    }
    benchmark::DoNotOptimize(image.render_to_buffer());
  }
}
BENCHMARK(BM_Isotherms3_640x480)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
