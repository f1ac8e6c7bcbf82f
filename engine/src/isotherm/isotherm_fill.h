// How an isotherm paints a pixel it marks, given the pixel's palette colour.
//
// Blended colour, by blending mode:
//   SOLID        the fill colour.
//   TRANSPARENT  half fill colour, half palette colour (kTransparentWeight),
//                per channel.
//   FOLLOW_Y     the fill's chroma (Cb, Cr) with the palette colour's
//                luminance: the band keeps the picture's brightness structure.
//   LINKED_Y     the fill's chroma with a luminance halfway between the
//                fill's and the palette colour's: the band keeps the fill's
//                brightness and half of the picture's structure.
// Palette: the pixel takes the entry of the fill's own
// 256-colour table at its palette colour's luminance, so a grey band, say,
// can sit inside an Iron picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/rgb.h"
#include "render/ycbcr.h"

namespace quarn::isotherm {

inline constexpr double kTransparentWeight = 0.5;  // share of the fill colour
inline constexpr size_t kFillPaletteSize = 256;

enum class FillKind : int32_t { blended_color, palette };
enum class BlendingMode : int32_t { solid, transparent, follow_y, linked_y };

struct IsothermFill {
  FillKind type = FillKind::blended_color;
  BlendingMode blending = BlendingMode::solid;
  render::Ycbcr8 color;
  std::vector<render::Ycbcr8> palette;  // kFillPaletteSize entries for a palette fill

  bool operator==(const IsothermFill&) const = default;
};

render::Rgb8 apply_fill(const IsothermFill& fill, render::Rgb8 palette_color) noexcept;

// True when apply_fill() gives the same colour whatever the palette colour.
bool is_constant(const IsothermFill& fill) noexcept;

}  // namespace quarn::isotherm
