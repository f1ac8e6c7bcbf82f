#include "render/palette_presets.h"

#include <array>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "base/engine_error.h"

namespace quarn::render {
namespace {

constexpr size_t kPresetSize = 256;

struct PresetStops {
  int32_t code;
  const char* name;
  std::vector<Rgb8> stops;  // coldest first, evenly spaced
};

const std::vector<PresetStops>& preset_stops() {
  static const std::vector<PresetStops> table = {
      {ACS_PALETTE_ARCTIC, "arctic", {{30, 0, 100}, {0, 80, 200}, {0, 200, 230}, {200, 255, 255}}},
      {ACS_PALETTE_BLACKHOT, "blackhot", {{255, 255, 255}, {128, 128, 128}, {0, 0, 0}}},
      {ACS_PALETTE_BW, "bw", {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}},
      {ACS_PALETTE_COLDEST, "coldest", {{0, 0, 80}, {0, 100, 200}, {150, 150, 150}, {200, 200, 200}}},
      {ACS_PALETTE_COLOR_WHEEL_REDHOT,
       "colorwheel_redhot",
       {{0, 0, 0}, {120, 0, 160}, {200, 0, 0}, {255, 200, 0}, {255, 255, 255}}},
      {ACS_PALETTE_COLOR_WHEEL_12,
       "colorwheel12",
       {{0, 0, 100}, {0, 180, 180}, {0, 200, 0}, {255, 255, 0}, {255, 0, 0}, {255, 0, 255}}},
      {ACS_PALETTE_COLOR_WHEEL_6,
       "colorwheel6",
       {{0, 0, 150}, {0, 200, 200}, {0, 200, 0}, {255, 255, 0}, {255, 100, 0}, {200, 0, 0}}},
      {ACS_PALETTE_DOUBLE_RAINBOW2,
       "doublerainbow2",
       {{0, 0, 0},
        {0, 0, 200},
        {0, 200, 0},
        {255, 255, 0},
        {255, 0, 0},
        {0, 0, 200},
        {0, 200, 0},
        {255, 255, 0}}},
      {ACS_PALETTE_HOTTEST, "hottest", {{200, 200, 200}, {150, 150, 150}, {200, 100, 0}, {255, 0, 0}}},
      {ACS_PALETTE_IRON,
       "iron",
       {{0, 0, 0}, {40, 0, 80}, {160, 0, 60}, {255, 120, 0}, {255, 255, 0}, {255, 255, 255}}},
      {ACS_PALETTE_LAVA, "lava", {{0, 0, 0}, {100, 0, 0}, {200, 60, 0}, {255, 200, 0}, {255, 255, 200}}},
      {ACS_PALETTE_RAINBOW, "rainbow", {{0, 0, 180}, {0, 180, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}},
      {ACS_PALETTE_RAIN_HC,
       "rainhc",
       {{0, 0, 0}, {0, 0, 200}, {0, 200, 200}, {0, 200, 0}, {255, 255, 0}, {255, 0, 0}, {255, 255, 255}}},
      {ACS_PALETTE_WHITEHOT, "whitehot", {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}},
  };
  return table;
}

std::vector<Palette> build_presets() {
  std::vector<Palette> palettes(preset_stops().size());
  for (const auto& preset : preset_stops()) {
    auto& palette = palettes[static_cast<size_t>(preset.code)];
    palette.name = preset.name;
    palette.colors = interpolate_stops(preset.stops, kPresetSize);
  }
  return palettes;
}

}  // namespace

bool is_palette_preset(int32_t code) noexcept {
  return code >= ACS_PALETTE_ARCTIC && code <= ACS_PALETTE_WHITEHOT;
}

const Palette& preset_palette(int32_t code) {
  static const std::vector<Palette> palettes = build_presets();
  if (!is_palette_preset(code)) {
    throw EngineError(ErrorCode::invalid_argument, "unknown palette preset " + std::to_string(code));
  }
  return palettes[static_cast<size_t>(code)];
}

}  // namespace quarn::render
