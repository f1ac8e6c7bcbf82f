/*
 * Computes the rectangle that the thermal image occupies in the displayed picture. infrared_area
 * finds it in the unrotated picture, as the whole thermal image, the field's place in the full
 * photo or the whole resampled field, and hands it with that picture's size to rotate_area.
 */
#include "render/infrared_area.h"

#include "render/ir_field.h"
#include "render/view_fusion.h"

namespace quarn::render {

InfraredArea rotate_area(const InfraredArea& a, double picture_width, double picture_height,
                         int32_t rotation) noexcept {
  switch (rotation) {
    case 1:
      // A 20 x 10 area at (5, 3) in a 100 x 50 picture moves to x = 50 - 3 - 10 = 37, y = 5 and
      // becomes 10 x 20.
      return {picture_height - a.y - a.height, a.x, a.height, a.width};
    case 2:
      return {picture_width - a.x - a.width, picture_height - a.y - a.height, a.width, a.height};
    case 3:
      return {a.y, picture_width - a.x - a.width, a.height, a.width};
    default:
      return a;
  }
}

InfraredArea infrared_area(const ImageData& data, ViewSettings& view) {
  const double ir_width = data.width();
  const double ir_height = data.height();
  const bool fused = view.fusion.mode != FusionMode::thermal_only && has_visual_photo(data);
  if (!fused) return rotate_area({0.0, 0.0, ir_width, ir_height}, ir_width, ir_height, view.rotation);

  const RgbaImage& photo = visual_photo(data, view);
  const IrField field = ir_field(photo.width, photo.height, data.width(), data.height(), data.pip_alignment(),
                                 view.visual.scale);
  const bool whole_photo =
      view.fusion.mode == FusionMode::visual_only || view.fusion.mode == FusionMode::picture_in_picture;
  if (whole_photo) {
    // For picture_in_picture too this is the whole field, even where the thermal inset covers only
    // part of it.
    return rotate_area({field.left, field.top, field.width, field.height}, photo.width, photo.height,
                       view.rotation);
  }
  // The other fusion modes show the field alone, resampled to whole pixels.
  const double width = field.output_width();
  const double height = field.output_height();
  return rotate_area({0.0, 0.0, width, height}, width, height, view.rotation);
}

}  // namespace quarn::render
