/*
 * Renders the owning thermal image into picture_ and converts that to the chosen colour space;
 * has_image is set only once both steps have returned without throwing.
 */
#include "render/renderer_objects.h"

#include "core/thermal_image_object.h"
#include "render/color_space.h"
#include "render/view_renderer.h"

void ACS_Renderer_::update() {
  render_rgba(picture_);
  quarn::render::convert_to_color_space(picture_, output_color_space, image);
  has_image = true;
}

void ACS_Colorizer_::render_rgba(quarn::render::RgbaImage& out) {
  auto& target = thermal_image();
  quarn::render::render_view(target.data, target.view, target.isotherms, out);
}
