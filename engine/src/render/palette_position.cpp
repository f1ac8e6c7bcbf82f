/*
 * Computes palette positions for temperatures rather than pixels, taking span and tone curve from
 * the image's own view settings. Each temperature is turned into a raw value first, and the
 * distribution then decides whether temperature, raw value or curve gives the position.
 */
#include "render/palette_position.h"

#include <cmath>
#include <limits>

#include "render/table_scale.h"
#include "render/view_span.h"

namespace quarn::render {
namespace {

double fraction(double value, double low, double high) {
  // A span without width, or with a NaN end, puts everything at the middle. Otherwise the result
  // is not clamped: 30 in a span of 10 to 20 gives 2.0.
  if (!(high > low)) return 0.5;
  return (value - low) / (high - low);
}

}  // namespace

std::vector<double> palette_positions(const ImageData& data, ViewSettings& view,
                                      std::span<const double> temperatures) {
  const auto frame = thermal_frame(data);
  const SpanBounds span = rendering_span(data, view);
  const TableScale scale(frame.table);
  // Built (and checked) the way rendering builds it; the linear distributions
  // are then evaluated exactly, also outside the counts the image holds.
  const ToneCurve curve = view.colorizer.tone_curve(frame, span, view.distribution);
  std::vector<double> positions;
  positions.reserve(temperatures.size());
  for (const double temperature : temperatures) {
    const double raw = std::isfinite(temperature) && scale.has_valid_range()
                           ? scale.raw(temperature)
                           : std::numeric_limits<double>::quiet_NaN();
    switch (view.distribution) {
      case DistributionMode::temperature_linear:
        // Linear in temperature itself; `raw` serves only to pass on NaN when there is no valid
        // raw value.
        positions.push_back(std::isnan(raw) ? raw : fraction(temperature, span.t_low, span.t_high));
        break;
      case DistributionMode::signal_linear:
      case DistributionMode::fsx:
      case DistributionMode::lce:
        // Under lce a pixel's position depends on its tile, so a temperature alone has no single
        // one; the straight line over raw values is used.
        positions.push_back(fraction(raw, span.raw_low, span.raw_high));
        break;
      default:
        positions.push_back(curve.at(raw));
        break;
    }
  }
  return positions;
}

}  // namespace quarn::render
