#pragma once
// Statistics of the pixels a measurement shape covers, computed from the
// image's temperature matrix over the pixels the engine's values use too
// (rules/shape_coverage.h). Shapes may reach outside the image; only the
// pixels inside count. Markers go to the first covered pixel holding the
// extreme when scanning row by row (segments: in sample order from A).
#include <optional>
#include <vector>

#include "flir_sdk/records.h"
#include "flir_sdk/temperature_matrix.h"

namespace flir_sdk {

struct ShapeStatistics {
  double min_temp = 0.0;
  double max_temp = 0.0;
  double avg_temp = 0.0;
  IntPair min_pos{0, 0};
  IntPair max_pos{0, 0};
};

std::optional<ShapeStatistics> _rect_stats(const TemperatureMatrix& m, int32_t x, int32_t y, int32_t w,
                                           int32_t h);
std::optional<ShapeStatistics> _ellipse_stats(const TemperatureMatrix& m, int32_t cx, int32_t cy, int32_t rx,
                                              int32_t ry);
// Three or more vertices: the polygon closed from the last vertex to the
// first, even-odd rule; two: the segment between them.
std::optional<ShapeStatistics> _polyline_stats(const TemperatureMatrix& m,
                                               const std::vector<IntPair>& vertices);
// Samples along the part of A-B inside the image.
std::optional<ShapeStatistics> _segment_stats(const TemperatureMatrix& m, IntPair a, IntPair b);

// The seven statistics fields of a record (markers always shown).
void apply_statistics(MeasurementData& record, const std::optional<ShapeStatistics>& stats);

}  // namespace flir_sdk
