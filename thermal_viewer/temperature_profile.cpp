/*
 * Walks a polyline over the sensor and reads the matrix at each sampled pixel. line_profile calls
 * segment_samples for each pair of neighbouring vertices and joins the results, carrying the
 * distance on from one segment to the next.
 */
#include "temperature_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quarn::viewer {

std::vector<QPoint> segment_samples(QPoint a, QPoint b, QSize sensor) {
  // At least 1, so the divisions below are defined when a equals b; such a segment yields the same
  // pixel twice.
  const int n = std::max({std::abs(b.x() - a.x()), std::abs(b.y() - a.y()), 1});
  const double step_x = static_cast<double>(b.x() - a.x()) / n;
  const double step_y = static_cast<double>(b.y() - a.y()) / n;
  const int last_x = std::max(0, sensor.width() - 1);
  const int last_y = std::max(0, sensor.height() - 1);
  std::vector<QPoint> samples;
  samples.reserve(static_cast<size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    // The last sample is exactly b, whatever the rounding of the steps.
    const double x = k == n ? b.x() : a.x() + k * step_x;
    const double y = k == n ? b.y() : a.y() + k * step_y;
    samples.emplace_back(std::clamp(static_cast<int>(x), 0, last_x),
                         std::clamp(static_cast<int>(y), 0, last_y));
  }
  return samples;
}

std::vector<ProfileSample> line_profile(const flir_sdk::TemperatureMatrix& matrix,
                                        const std::vector<QPoint>& vertices) {
  std::vector<ProfileSample> profile;
  if (vertices.size() < 2 || matrix.empty()) return profile;
  const QSize sensor(matrix.cols(), matrix.rows());
  double start = 0.0;
  for (size_t segment = 1; segment < vertices.size(); ++segment) {
    const QPoint a = vertices[segment - 1];
    const QPoint b = vertices[segment];
    const std::vector<QPoint> samples = segment_samples(a, b, sensor);
    // Measured between the vertices as given, before clamping, so a line that runs off the sensor
    // keeps its full length while its edge pixels repeat.
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const size_t n = samples.size() - 1;
    // Later segments skip sample 0, which is the previous segment's last one.
    for (size_t k = segment == 1 ? 0 : 1; k < samples.size(); ++k) {
      const QPoint pixel = samples[k];
      // Samples are spread evenly over the true length: (0, 0) to (3, 4) has length 5 and n = 4,
      // so they lie 1.25 apart.
      const double along = n > 0 ? start + length * static_cast<double>(k) / static_cast<double>(n) : start;
      // The matrix is addressed row first, hence y before x.
      profile.push_back({along, pixel, matrix.at(pixel.y(), pixel.x())});
    }
    start += length;
  }
  return profile;
}

}  // namespace quarn::viewer
