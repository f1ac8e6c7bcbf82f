/*
 * Takes over the value vector and refuses sizes that do not match it.
 */
#include "flir_sdk/temperature_matrix.h"

#include <stdexcept>
#include <utility>

namespace flir_sdk {

TemperatureMatrix::TemperatureMatrix(int32_t rows, int32_t cols, std::vector<double> values)
    : rows_(rows), cols_(cols), values_(std::move(values)) {
  // Tests values_, as the parameter is already moved from. Negative sizes are refused before a
  // cast could make them huge.
  if (rows < 0 || cols < 0 || values_.size() != static_cast<size_t>(rows) * static_cast<size_t>(cols))
    throw std::invalid_argument("TemperatureMatrix: value count does not match its size");
}

}  // namespace flir_sdk
