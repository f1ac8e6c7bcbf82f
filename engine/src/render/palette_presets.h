// The fourteen built-in palettes, each a smooth 256-entry table named by
// the lower-case word a file stores for the same palette ("iron",
// "whitehot", "rainhc"...), so a name read back after choosing a preset
// matches the file vocabulary.
#pragma once

#include <cstdint>

#include "render/palette.h"
#include "rules/palette_names.h"

namespace quarn::render {

// The presets and their names are the shared rules' (rules/palette_names.h).
using rules::kPalettePresetCount;
using rules::PalettePreset;

// Throws EngineError(ErrorCode::invalid_argument) for a value outside the enumeration.
const Palette& preset_palette(PalettePreset preset);

}  // namespace quarn::render
