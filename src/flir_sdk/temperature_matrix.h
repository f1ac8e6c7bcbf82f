#pragma once
// A rows x cols matrix of temperatures (64-bit floats) in row-major order.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace flir_sdk {

class TemperatureMatrix {
 public:
  TemperatureMatrix() = default;
  // `values` must hold rows * cols elements.
  TemperatureMatrix(int32_t rows, int32_t cols, std::vector<double> values);

  int32_t rows() const { return rows_; }
  int32_t cols() const { return cols_; }
  bool empty() const { return values_.empty(); }
  double at(int32_t row, int32_t col) const { return values_[static_cast<size_t>(row) * cols_ + col]; }
  const std::vector<double>& values() const { return values_; }
  // Hands the values over without copying; the matrix is left empty.
  std::vector<double> take_values() && {
    rows_ = cols_ = 0;
    return std::move(values_);
  }

 private:
  int32_t rows_ = 0;
  int32_t cols_ = 0;
  std::vector<double> values_;
};

}  // namespace flir_sdk
