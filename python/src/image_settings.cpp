/*
 * Replays a caller's kept choices onto an engine image: remember() collects parameter values keyed
 * by their setter, and the two apply_to() methods push those values and the look through the
 * image's setters.
 */
#include "image_settings.h"

#include "unit_scope.h"

namespace quarn_python {

void ImageSettings::remember(ParameterSetter setter, double value) {
  for (auto& [known, stored] : parameters) {
    if (known == setter) {
      stored = value;
      return;
    }
  }
  parameters.emplace_back(setter, value);
}

void ImageSettings::apply_to(flir_sdk::ThermalImage& image) const {
  // Goes first, since the temperature setters take their number in the image's current unit.
  image.set_temperature_unit(unit);
  for (const auto& [setter, value] : parameters) (image.*setter)(value);
}

void RenderLook::apply_to(flir_sdk::ThermalImage& image) const {
  if (palette) image.set_palette(*palette);
  if (fusion) image.set_fusion_mode(*fusion);
  if (distribution) image.set_color_distribution_mode(*distribution);
  switch (span) {
    case Span::stored:
      image.set_auto_scale(false);
      break;
    case Span::automatic:
      image.set_auto_scale(true);
      break;
    case Span::fixed:
      // The ends are numbers in ends_unit, so the image switches to that unit for this one call.
      in_unit(image, ends_unit, [&] { image.set_scale_range(ends.first, ends.second); });
      break;
  }
}

}  // namespace quarn_python
