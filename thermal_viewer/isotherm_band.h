// The temperatures an isotherm paints, for drawing it where temperatures are
// shown beside the picture (colour scale, histogram) as it is painted over
// the picture.
#pragma once

#include <QColor>
#include <optional>

#include "flir_sdk/enums.h"
#include "flir_sdk/isotherm_data.h"

namespace quarn::viewer {

// From `low` to `high`; an open end is infinite.
struct IsothermBand {
  double low = 0.0;
  double high = 0.0;
  QColor color;

  bool contains(double value) const { return value >= low && value <= high; }
};

// The band of an isotherm (temperatures in degrees Celsius) in `unit`;
// nothing for the kinds whose temperatures depend on the pixel (humidity,
// insulation).
std::optional<IsothermBand> isotherm_band(const flir_sdk::IsothermData& isotherm,
                                          flir_sdk::TemperatureUnit unit);

}  // namespace quarn::viewer
