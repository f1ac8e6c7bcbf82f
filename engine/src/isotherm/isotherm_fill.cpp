/*
 * Computes the colour a fill gives one pixel from the colour the pixel has so far. is_constant()
 * has to agree with apply_fill(), because the painter computes constant results once and reuses
 * them for all pixels of a set.
 */
#include "isotherm/isotherm_fill.h"

namespace quarn::isotherm {

using render::Rgb8;
using render::Ycbcr8;

Rgb8 apply_fill(const IsothermFill& fill, Rgb8 palette_color) noexcept {
  if (fill.type == FillKind::palette) {
    // Clamping keeps the index within 0..255, so the palette must hold all kFillPaletteSize
    // entries.
    return render::rgb_from_ycbcr(fill.palette[render::clamp_to_byte(render::luma(palette_color))]);
  }
  switch (fill.blending) {
    case BlendingMode::transparent: {
      const Rgb8 c = render::rgb_from_ycbcr(fill.color);
      const auto mix = [](uint8_t f, uint8_t p) {
        return render::clamp_to_byte(kTransparentWeight * f + (1.0 - kTransparentWeight) * p);
      };
      return Rgb8{mix(c.r, palette_color.r), mix(c.g, palette_color.g), mix(c.b, palette_color.b)};
    }
    case BlendingMode::follow_y:
      return render::rgb_from_ycbcr(
          Ycbcr8{render::clamp_to_byte(render::luma(palette_color)), fill.color.cb, fill.color.cr});
    case BlendingMode::linked_y:
      // A fill luminance of 200 over a pixel of luminance 100 gives 150.
      return render::rgb_from_ycbcr(
          Ycbcr8{render::clamp_to_byte(0.5 * (fill.color.y + render::luma(palette_color))), fill.color.cb,
                 fill.color.cr});
    case BlendingMode::solid:
      break;
  }
  return render::rgb_from_ycbcr(fill.color);
}

bool is_constant(const IsothermFill& fill) noexcept {
  return fill.type == FillKind::blended_color && fill.blending == BlendingMode::solid;
}

}  // namespace quarn::isotherm
