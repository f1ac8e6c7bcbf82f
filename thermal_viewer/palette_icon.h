// Gradient icons of the Palette menu. They only hint at each palette: the picture
// itself is coloured by the engine's palette tables, not by these stops.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <span>

#include "flir_sdk/enums.h"

namespace quarn::viewer {

struct IconColorStop {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// The colour stops of a preset's menu icon, left to right; empty for an unknown preset.
std::span<const IconColorStop> _palette_colors(flir_sdk::PalettePreset preset);

// A width x height strip interpolated linearly between the stops, every pixel set
// (no antialiasing); plain grey (128, 128, 128) when the preset has fewer than two
// stops. ThermalViewerApp::_make_palette_icon wraps it in a QIcon.
QPixmap palette_icon_pixmap(flir_sdk::PalettePreset preset, int width = 64, int height = 14);

}  // namespace quarn::viewer
