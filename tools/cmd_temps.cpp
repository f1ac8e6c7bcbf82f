// quarn-thermal temps: the temperature matrix as CSV, four decimals.
#include <cstdio>

#include "atomic_file.h"
#include "commands.h"
#include "image_setup.h"
#include "standard_output.h"

namespace quarn_tool {
namespace {

void write_csv(OutputSink& out, const flir_sdk::TemperatureMatrix& m) {
  char buffer[64];
  std::string line;
  for (int32_t r = 0; r < m.rows(); ++r) {
    line.clear();
    for (int32_t c = 0; c < m.cols(); ++c) {
      if (c > 0) line += ',';
      std::snprintf(buffer, sizeof buffer, "%.4f", m.at(r, c));
      line += buffer;
    }
    line += '\n';
    out.put(line);
  }
}

}  // namespace

int run_temps(const Options& options) {
  const std::string& file = options.files.front();
  flir_sdk::TemperatureMatrix matrix;
  try {
    flir_sdk::ThermalImage image = open_prepared_image(file, options);
    matrix = image.get_temperature_matrix();
  } catch (const std::exception& e) {
    report_failure(file, e.what());
    return 1;
  }
  if (!options.output) {
    try {
      StandardOutput out;
      write_csv(out, matrix);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quarn-thermal: %s\n", one_line(e.what()).c_str());
      return 1;
    }
    return 0;
  }
  try {
    write_atomically(*options.output, [&](OutputSink& out) { write_csv(out, matrix); });
  } catch (const std::exception& e) {
    report_failure(*options.output, e.what());
    return 1;
  }
  return 0;
}

}  // namespace quarn_tool
