#pragma once
// What a caller chose for an image, kept so that it can be applied again to
// an engine image that forgot it (a recording's frames share one engine
// image that each frame refills with its own data).
//   ImageSettings: the unit and the parameters assigned, per image (frame).
//   RenderLook: palette, fusion, distribution and span, per image; the
//   frames of one recording share one look, as a player shows them.
#include <optional>
#include <utility>
#include <vector>

#include "flir_sdk/thermal_image.h"

namespace quarn_python {

using ParameterSetter = void (flir_sdk::ThermalImage::*)(double);

struct ImageSettings {
  flir_sdk::TemperatureUnit unit = flir_sdk::TemperatureUnit::CELSIUS;
  std::vector<std::pair<ParameterSetter, double>> parameters;  // in the order assigned

  // Records an assignment; a later one of the same parameter replaces it.
  void remember(ParameterSetter setter, double value);
  void apply_to(flir_sdk::ThermalImage& image) const;
};

struct RenderLook {
  // The span: the stored one (as the camera showed the file), the engine's
  // automatic one, or fixed ends in `unit`.
  enum class Span { stored, automatic, fixed };

  std::optional<flir_sdk::PalettePreset> palette;
  std::optional<flir_sdk::FusionMode> fusion;
  std::optional<flir_sdk::ColorDistributionMode> distribution;
  Span span = Span::stored;
  std::pair<double, double> ends{0.0, 0.0};
  flir_sdk::TemperatureUnit ends_unit = flir_sdk::TemperatureUnit::CELSIUS;

  // Gives `image` this look (its current unit is kept).
  void apply_to(flir_sdk::ThermalImage& image) const;
};

}  // namespace quarn_python
