// How an isotherm paints a pixel it marks, given the pixel's palette colour.
//
// Blended colour (ACS_FILLMODE_BLENDED_COLOR), by blending mode:
//   SOLID        the fill colour.
//   TRANSPARENT  half fill colour, half palette colour (kTransparentWeight),
//                per channel.
//   FOLLOW_Y     the fill's chroma (Cb, Cr) with the palette colour's
//                luminance: the band keeps the picture's brightness structure.
//   LINKED_Y     the fill's chroma with a luminance halfway between the
//                fill's and the palette colour's: the band keeps the fill's
//                brightness and half of the picture's structure.
// Palette (ACS_FILLMODE_PALETTE): the pixel takes the entry of the fill's own
// 256-colour table at its palette colour's luminance, so a grey band, say,
// can sit inside an Iron picture.
#pragma once

#include <cstdint>
#include <vector>

#include "atlas_c_sdk.h"
#include "render/rgb.h"
#include "render/ycbcr.h"

namespace quarn::isotherm {

inline constexpr double kTransparentWeight = 0.5;  // share of the fill colour
inline constexpr size_t kFillPaletteSize = 256;

struct IsothermFill {
  int32_t type = ACS_FILLMODE_BLENDED_COLOR;
  int32_t blending = ACS_BLENDING_SOLID;
  render::Ycbcr8 color;
  std::vector<render::Ycbcr8> palette;  // kFillPaletteSize entries for a palette fill

  bool operator==(const IsothermFill&) const = default;
};

// From the C record. A palette fill's `colors` points to kFillPaletteSize
// ACS_Ycbcr entries, coldest first, which are copied. Throws
// EngineError(ErrorCode::invalid_argument) for an unknown fill type or blending
// mode, or a palette fill without colours.
IsothermFill fill_from_record(const ACS_Isotherm_FillMode& record);

// The C record; a palette fill's `colors` points into `fill`, valid while it lives.
ACS_Isotherm_FillMode record_of(const IsothermFill& fill) noexcept;

render::Rgb8 apply_fill(const IsothermFill& fill, render::Rgb8 palette_color) noexcept;

// True when apply_fill() gives the same colour whatever the palette colour.
bool is_constant(const IsothermFill& fill) noexcept;

}  // namespace quarn::isotherm
