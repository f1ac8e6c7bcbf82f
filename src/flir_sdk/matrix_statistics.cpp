/*
 * Summarizes a matrix in two passes, because the squared distances can only be added up once the
 * mean of the finite values is known.
 */
#include "flir_sdk/matrix_statistics.h"

#include <cmath>
#include <limits>

namespace flir_sdk {

MatrixSummary summarize(const std::vector<double>& values) {
  MatrixSummary s;
  double sum = 0.0;
  for (size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    if (!std::isfinite(v)) {
      ++s.invalid;
      continue;
    }
    // Strict comparison keeps the earliest index: 5, 7, 7 gives argmax 1.
    if (s.valid == 0 || v > s.max) {
      s.max = v;
      s.argmax = i;
    }
    if (s.valid == 0 || v < s.min) {
      s.min = v;
      s.argmin = i;
    }
    sum += v;
    ++s.valid;
  }
  if (s.valid == 0) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s.min = s.max = s.mean = s.std_dev = nan;
    return s;
  }
  const double n = static_cast<double>(s.valid);
  s.mean = sum / n;
  double squares = 0.0;
  for (const double v : values) {
    if (std::isfinite(v)) squares += (v - s.mean) * (v - s.mean);
  }
  // Divides by n, not n - 1: 2 and 4 have mean 3, squares 2 and deviation 1.
  s.std_dev = std::sqrt(squares / n);
  return s;
}

}  // namespace flir_sdk
