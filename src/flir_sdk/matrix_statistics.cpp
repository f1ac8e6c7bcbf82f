#include "flir_sdk/matrix_statistics.h"

#include <cmath>

namespace flir_sdk {

MatrixSummary summarize(const std::vector<double>& values) {
  MatrixSummary s;
  s.min = s.max = values.front();
  double sum = 0.0;
  for (size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    sum += v;
    if (v > s.max) {
      s.max = v;
      s.argmax = i;
    }
    if (v < s.min) {
      s.min = v;
      s.argmin = i;
    }
  }
  const double n = static_cast<double>(values.size());
  s.mean = sum / n;
  double squares = 0.0;
  for (const double v : values) squares += (v - s.mean) * (v - s.mean);
  s.std_dev = std::sqrt(squares / n);
  return s;
}

}  // namespace flir_sdk
