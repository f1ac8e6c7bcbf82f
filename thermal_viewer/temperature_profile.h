// Temperatures along a line of sensor pixels, sampled the way the engine's
// line statistics sample a segment, so the plot and the table agree.
#pragma once

#include <QPoint>
#include <QSize>
#include <vector>

#include "flir_sdk/temperature_matrix.h"

namespace quarn::viewer {

// The pixels of the segment from `a` to `b`: n + 1 samples with
// n = max(|dx|, |dy|, 1), each coordinate truncated toward zero and then
// kept on the sensor. (0, 0) to (4, 2) gives (0, 0) (1, 0) (2, 1) (3, 1) (4, 2).
std::vector<QPoint> segment_samples(QPoint a, QPoint b, QSize sensor);

struct ProfileSample {
  double distance = 0.0;  // along the line from its first vertex, in pixels
  QPoint pixel;
  double value = 0.0;  // the matrix's value there, in its unit
};

// Along every segment of `vertices` in turn (a joint is sampled once).
// Empty for fewer than two vertices or an empty matrix.
std::vector<ProfileSample> line_profile(const flir_sdk::TemperatureMatrix& matrix,
                                        const std::vector<QPoint>& vertices);

}  // namespace quarn::viewer
