/*
 * Draws an image in fixed order: colours, isotherms, optional fusion with the photo, rotation.
 */
#include "image/view_renderer.h"

#include <utility>

#include "isotherm/image_isotherms.h"
#include "render/rotation.h"
#include "render/view_fusion.h"
#include "render/view_palette.h"
#include "render/view_span.h"

namespace quarn::render {

void render_view(const ImageData& data, ViewSettings& view, isotherm::Collection& isotherms, RgbaImage& out) {
  const auto frame = thermal_frame(data);
  const Palette& palette = current_palette(data, view);
  const SpanBounds span = rendering_span(data, view);
  // A fusion mode without a photo falls back to the thermal picture.
  const bool fused = view.fusion.mode != render::FusionMode::thermal_only && has_visual_photo(data);
  if (!fused) {
    view.colorizer.colorize(frame, palette, span, view.distribution, out);
    isotherm::paint_isotherms(isotherms, data, frame, out);
  } else {
    // Fusion needs the coloured picture as input beside `out`. The scratch belongs to the view, so
    // concurrent calls must not share one.
    view.colorizer.colorize(frame, palette, span, view.distribution, view.thermal_scratch);
    isotherm::paint_isotherms(isotherms, data, frame, view.thermal_scratch);
    fuse(data, view, view.thermal_scratch, span, out);
  }
  // Last, so isotherms and photo turn together.
  rotate_clockwise(out, view.rotation);
}

}  // namespace quarn::render
