/*
 * Builds the text in a single string, formatting each value through one small buffer that is
 * reused.
 */
#include "flir_sdk/temperature_csv.h"

#include <cstdio>
#include <string_view>

namespace flir_sdk {

std::string temperature_csv_text(const TemperatureMatrix& m) {
  std::string text;
  text.reserve(static_cast<size_t>(m.rows()) * static_cast<size_t>(m.cols()) * 9);
  char buffer[64];
  for (int32_t r = 0; r < m.rows(); ++r) {
    for (int32_t c = 0; c < m.cols(); ++c) {
      if (c > 0) text += ',';
      const int n = std::snprintf(buffer, sizeof buffer, "%.4f", m.at(r, c));
      // A value such as -0.00001 prints as the seven characters -0.0000; copying then starts one
      // character later, past the sign.
      const bool negative_zero = n == 7 && std::string_view(buffer, 7) == "-0.0000";
      text.append(buffer + (negative_zero ? 1 : 0), buffer + n);
    }
    text += '\n';
  }
  return text;
}

}  // namespace flir_sdk
