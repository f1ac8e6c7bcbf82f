#pragma once
// Whole-matrix statistics: extremes, mean, population standard deviation and
// the row-major index of the first largest and first smallest element.
#include <cstddef>
#include <vector>

namespace flir_sdk {

struct MatrixSummary {
  double min = 0.0;
  double max = 0.0;
  double mean = 0.0;
  double std_dev = 0.0;
  size_t argmax = 0;
  size_t argmin = 0;
};

// `values` must not be empty.
MatrixSummary summarize(const std::vector<double>& values);

}  // namespace flir_sdk
