#pragma once
// A temperature matrix as CSV: one line per image row, four decimals. The
// only rounding is the printed one ("-0.0000" is written as "0.0000").
#include <string>

#include "atomic_file.h"
#include "flir_sdk/temperature_matrix.h"

namespace quarn_tool {

std::string temperature_csv_text(const flir_sdk::TemperatureMatrix& matrix);
void write_temperature_csv(OutputSink& out, const flir_sdk::TemperatureMatrix& matrix);

}  // namespace quarn_tool
