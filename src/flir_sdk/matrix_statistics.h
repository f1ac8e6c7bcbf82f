#pragma once
// Whole-matrix statistics over the finite values: extremes, mean, population
// standard deviation and the row-major index of the first largest and first
// smallest finite element. Non-finite values (pixels without a temperature)
// are skipped and counted, so the result does not depend on where they lie.
#include <cstddef>
#include <vector>

namespace flir_sdk {

struct MatrixSummary {
  // NaN when no value is finite.
  double min = 0.0;
  double max = 0.0;
  double mean = 0.0;
  double std_dev = 0.0;
  size_t argmax = 0;
  size_t argmin = 0;
  size_t valid = 0;    // finite values
  size_t invalid = 0;  // skipped values
};

MatrixSummary summarize(const std::vector<double>& values);

}  // namespace flir_sdk
