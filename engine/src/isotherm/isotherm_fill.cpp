#include "isotherm/isotherm_fill.h"

#include <string>

#include "base/engine_error.h"

namespace quarn::isotherm {

using render::Rgb8;
using render::Ycbcr8;

IsothermFill fill_from_record(const ACS_Isotherm_FillMode& record) {
  IsothermFill fill;
  fill.type = record.type;
  if (record.type == ACS_FILLMODE_PALETTE) {
    const auto* colors = static_cast<const ACS_Ycbcr*>(record.value.palette.colors);
    if (colors == nullptr)
      throw EngineError(ErrorCode::invalid_argument, "isotherm palette fill has no colours");
    fill.palette.reserve(kFillPaletteSize);
    for (size_t i = 0; i < kFillPaletteSize; ++i)
      fill.palette.push_back({colors[i].y, colors[i].cb, colors[i].cr});
    return fill;
  }
  if (record.type != ACS_FILLMODE_BLENDED_COLOR)
    throw EngineError(ErrorCode::invalid_argument,
                      "unknown isotherm fill type " + std::to_string(record.type));
  const auto& blended = record.value.color;
  if (blended.blendingMode < ACS_BLENDING_SOLID || blended.blendingMode > ACS_BLENDING_LINKED_Y)
    throw EngineError(ErrorCode::invalid_argument,
                      "unknown isotherm blending mode " + std::to_string(blended.blendingMode));
  fill.blending = blended.blendingMode;
  fill.color = Ycbcr8{blended.color.y, blended.color.cb, blended.color.cr};
  return fill;
}

ACS_Isotherm_FillMode record_of(const IsothermFill& fill) noexcept {
  ACS_Isotherm_FillMode record{};
  record.type = fill.type;
  if (fill.type == ACS_FILLMODE_PALETTE) {
    static_assert(sizeof(Ycbcr8) == sizeof(ACS_Ycbcr));
    record.value.palette.colors = fill.palette.data();
  } else {
    record.value.color.blendingMode = fill.blending;
    record.value.color.color = ACS_Ycbcr{fill.color.y, fill.color.cb, fill.color.cr};
  }
  return record;
}

Rgb8 apply_fill(const IsothermFill& fill, Rgb8 palette_color) noexcept {
  if (fill.type == ACS_FILLMODE_PALETTE) {
    return render::rgb_from_ycbcr(fill.palette[render::clamp_to_byte(render::luma(palette_color))]);
  }
  switch (fill.blending) {
    case ACS_BLENDING_TRANSPARENT: {
      const Rgb8 c = render::rgb_from_ycbcr(fill.color);
      const auto mix = [](uint8_t f, uint8_t p) {
        return render::clamp_to_byte(kTransparentWeight * f + (1.0 - kTransparentWeight) * p);
      };
      return Rgb8{mix(c.r, palette_color.r), mix(c.g, palette_color.g), mix(c.b, palette_color.b)};
    }
    case ACS_BLENDING_FOLLOW_Y:
      return render::rgb_from_ycbcr(
          Ycbcr8{render::clamp_to_byte(render::luma(palette_color)), fill.color.cb, fill.color.cr});
    case ACS_BLENDING_LINKED_Y:
      return render::rgb_from_ycbcr(
          Ycbcr8{render::clamp_to_byte(0.5 * (fill.color.y + render::luma(palette_color))), fill.color.cb,
                 fill.color.cr});
    default:
      return render::rgb_from_ycbcr(fill.color);
  }
}

bool is_constant(const IsothermFill& fill) noexcept {
  return fill.type == ACS_FILLMODE_BLENDED_COLOR && fill.blending == ACS_BLENDING_SOLID;
}

}  // namespace quarn::isotherm
