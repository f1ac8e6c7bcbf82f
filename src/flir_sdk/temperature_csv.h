#pragma once
// A temperature matrix as CSV text, the one form every exporter writes: one
// line per image row, values separated by commas with four decimals. The
// only rounding is the printed one ("-0.0000" is written as "0.0000").
#include <string>

#include "flir_sdk/temperature_matrix.h"

namespace flir_sdk {

std::string temperature_csv_text(const TemperatureMatrix& matrix);

}  // namespace flir_sdk
