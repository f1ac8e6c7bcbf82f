// The fourteen built-in palettes, each a smooth
// 256-entry table. Their names are the lower-case words a file stores for
// the same palette ("iron", "whitehot", "rainhc"...), so a name read back
// after choosing a preset matches the file vocabulary.
#pragma once

#include <cstdint>

#include "render/palette.h"

namespace quarn::render {

enum class PalettePreset : int32_t {
  arctic,
  blackhot,
  bw,
  coldest,
  color_wheel_redhot,
  color_wheel_12,
  color_wheel_6,
  double_rainbow2,
  hottest,
  iron,
  lava,
  rainbow,
  rain_hc,
  whitehot,
};

inline constexpr int32_t kPalettePresetCount = static_cast<int32_t>(PalettePreset::whitehot) + 1;

// Throws EngineError(ErrorCode::invalid_argument) for a value outside the enumeration.
const Palette& preset_palette(PalettePreset preset);

}  // namespace quarn::render
