/*
 * Expands short lists of colour stops into full palettes on the first request and hands out
 * references to the stored results. The enumeration value is the index throughout: build_presets
 * writes each palette to the slot of its value, and preset_palette reads that slot after a range
 * check. The stop list may therefore be in any order, but needs one entry for each preset value.
 */
#include "render/palette_presets.h"

#include <array>
#include <string>
#include <vector>

#include "base/engine_error.h"

namespace quarn::render {
namespace {

constexpr size_t kPresetSize = 256;

struct PresetStops {
  PalettePreset preset;
  std::vector<Rgb8> stops;  // coldest first, evenly spaced
};

const std::vector<PresetStops>& preset_stops() {
  static const std::vector<PresetStops> table = {
      {PalettePreset::arctic, {{30, 0, 100}, {0, 80, 200}, {0, 200, 230}, {200, 255, 255}}},
      {PalettePreset::blackhot, {{255, 255, 255}, {128, 128, 128}, {0, 0, 0}}},
      {PalettePreset::bw, {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}},
      {PalettePreset::coldest, {{0, 0, 80}, {0, 100, 200}, {150, 150, 150}, {200, 200, 200}}},
      {PalettePreset::color_wheel_redhot,
       {{0, 0, 0}, {120, 0, 160}, {200, 0, 0}, {255, 200, 0}, {255, 255, 255}}},
      {PalettePreset::color_wheel_12,
       {{0, 0, 100}, {0, 180, 180}, {0, 200, 0}, {255, 255, 0}, {255, 0, 0}, {255, 0, 255}}},
      {PalettePreset::color_wheel_6,
       {{0, 0, 150}, {0, 200, 200}, {0, 200, 0}, {255, 255, 0}, {255, 100, 0}, {200, 0, 0}}},
      {PalettePreset::double_rainbow2,
       {{0, 0, 0},
        {0, 0, 200},
        {0, 200, 0},
        {255, 255, 0},
        {255, 0, 0},
        {0, 0, 200},
        {0, 200, 0},
        {255, 255, 0}}},
      {PalettePreset::hottest, {{200, 200, 200}, {150, 150, 150}, {200, 100, 0}, {255, 0, 0}}},
      {PalettePreset::iron,
       {{0, 0, 0}, {40, 0, 80}, {160, 0, 60}, {255, 120, 0}, {255, 255, 0}, {255, 255, 255}}},
      {PalettePreset::lava, {{0, 0, 0}, {100, 0, 0}, {200, 60, 0}, {255, 200, 0}, {255, 255, 200}}},
      {PalettePreset::rainbow, {{0, 0, 180}, {0, 180, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}},
      {PalettePreset::rain_hc,
       {{0, 0, 0}, {0, 0, 200}, {0, 200, 200}, {0, 200, 0}, {255, 255, 0}, {255, 0, 0}, {255, 255, 255}}},
      {PalettePreset::whitehot, {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}},
  };
  return table;
}

std::vector<Palette> build_presets() {
  // Sized by the number of list entries, so each preset's value must be below that number to be a
  // valid index here.
  std::vector<Palette> palettes(preset_stops().size());
  for (const auto& preset : preset_stops()) {
    auto& palette = palettes[static_cast<size_t>(preset.preset)];
    palette.name = rules::palette_names(preset.preset).stored;
    // The stops divide the table evenly: iron has 6, so a segment spans 255 / 5 = 51 steps and
    // entry 51 is exactly its second stop, {40, 0, 80}.
    palette.colors = interpolate_stops(preset.stops, kPresetSize);
  }
  return palettes;
}

}  // namespace

const Palette& preset_palette(PalettePreset preset) {
  // Built once, even when several threads make the first call together; the returned reference
  // stays valid until the program's static objects are destroyed.
  static const std::vector<Palette> palettes = build_presets();
  const auto code = static_cast<int32_t>(preset);
  // Compared as a signed number so that a negative value is caught before the cast to size_t would
  // make it huge.
  if (code < 0 || code >= kPalettePresetCount) {
    throw EngineError(ErrorCode::invalid_argument, "unknown palette preset " + std::to_string(code));
  }
  return palettes[static_cast<size_t>(code)];
}

}  // namespace quarn::render
