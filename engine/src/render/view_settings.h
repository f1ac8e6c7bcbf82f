// How an image is shown: palette, span, distribution, rotation, fusion, and
// the caches that keep re-rendering cheap. Everything here is per image.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/engine_error.h"
#include "base/geometry.h"
#include "radiometry/temperature_unit.h"
#include "render/distribution_mode.h"
#include "render/palette.h"
#include "render/palette_presets.h"
#include "render/rgba_image.h"
#include "render/thermal_colorizer.h"

namespace quarn::render {

// A span fixed by the caller, kept in the unit it was given in
// so reading it back in that unit returns exactly the numbers set.
struct FixedSpan {
  double low = 0.0;
  double high = 0.0;
  TemperatureUnit unit = TemperatureUnit::celsius;
};

struct ScaleSettings {
  bool automatic = false;          // follow the data's min..max
  std::optional<FixedSpan> fixed;  // else the span stored in the file
};

enum class FusionMode : int32_t {
  thermal_only,
  visual_only,
  blending,
  msx,
  thermal_fusion,
  picture_in_picture,
  color_night_vision,
};

enum class ColorMode : int32_t { color, black_and_white };

// The thermal inset, in thermal pixels, over the photo.
struct PipSettings {
  Rect area;
  ColorMode color_mode = ColorMode::color;
};

struct FusionSettings {
  FusionMode mode = FusionMode::thermal_only;
  double msx_alpha = 50.0;
  std::optional<PipSettings> pip;  // nothing: from the alignment record
  ColorMode visual_only_color_mode = ColorMode::color;
  double blending_level = 0.5;
  ColorMode blending_color_mode = ColorMode::color;
};

// Decoded once per image (ImageData::generation), on the first fusion
// rendering that needs it. A photo that failed to decode keeps its error for
// the image's life: every later rendering reports it without decoding again.
struct VisualPhotoCache {
  uint64_t generation = 0;  // 0: nothing decoded yet
  std::shared_ptr<const RgbaImage> photo;
  double scale = 1.0;  // decoded size / stored size (below 1 for a photo scaled down to fit)
  std::optional<EngineError> failure;
};

// The photo's MSX detail layer for one IR field.
struct MsxDetailCache {
  uint64_t generation = 0;
  std::shared_ptr<const RgbaImage> photo;  // held, so its address cannot be reused
  double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
  std::vector<float> detail;
};

struct StoredPaletteCache {
  std::vector<uint8_t> record;  // the record the palette was decoded from
  std::optional<Palette> palette;
  bool decoded = false;
};

struct ViewSettings {
  std::optional<PalettePreset> palette_preset;  // nothing: the file's own palette
  ScaleSettings scale;
  // Linear in raw counts by default: the camera's own mapping, so an image
  // shown with its stored span looks like the camera's picture.
  DistributionMode distribution = DistributionMode::signal_linear;
  int32_t rotation = 0;
  FusionSettings fusion;

  ThermalColorizer colorizer;
  VisualPhotoCache visual;
  MsxDetailCache msx_detail;
  StoredPaletteCache stored_palette;
  RgbaImage thermal_scratch;
};

}  // namespace quarn::render
