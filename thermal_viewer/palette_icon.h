// Gradient icons of the Palette menu, drawn from the engine's own colour
// table of each preset, so that an icon shows the colours the picture gets.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <vector>

#include "flir_sdk/enums.h"

namespace quarn::viewer {

struct IconColorStop {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// The engine's colour table of a preset, coldest first (read through a 1 x 1
// image made for the purpose); empty for a preset the engine does not know or
// when the engine cannot hand the table out.
std::vector<IconColorStop> _palette_colors(flir_sdk::PalettePreset preset);

// A width x height strip interpolated linearly between the stops, every pixel set
// (no antialiasing); plain grey (128, 128, 128) when the preset has fewer than two
// stops. ThermalViewerApp::_make_palette_icon wraps it in a QIcon.
QPixmap palette_icon_pixmap(flir_sdk::PalettePreset preset, int width = 64, int height = 14);

}  // namespace quarn::viewer
