/*
 * Renders into a private RGBA picture first and converts it afterwards, so a render that throws
 * leaves the previous image and has_image untouched.
 */
#include "api/renderer_objects.h"

#include "api/thermal_image_object.h"
#include "image/view_renderer.h"
#include "render/color_space.h"

void ACS_Renderer_::update() {
  render_rgba(picture_);
  quarn::render::convert_to_color_space(picture_, output_color_space, image);
  has_image = true;
}

void ACS_Colorizer_::render_rgba(quarn::render::RgbaImage& out) {
  auto& target = thermal_image();
  quarn::render::render_view(target.data, target.view, target.isotherms, out);
}
