// quarn-thermal temps: the temperature matrix as CSV, four decimals.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "atomic_file.h"
#include "commands.h"
#include "image_setup.h"

namespace quarn_tool {
namespace {

void write_csv(std::ostream& out, const flir_sdk::TemperatureMatrix& m) {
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
    out << line;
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
    write_csv(std::cout, matrix);
    return std::cout.good() ? 0 : 1;
  }
  try {
    write_atomically(*options.output, [&](const std::filesystem::path& temporary) {
      std::ofstream out(temporary, std::ios::binary);
      write_csv(out, matrix);
      out.close();
      if (!out) throw std::runtime_error("cannot write " + temporary.string());
    });
  } catch (const std::exception& e) {
    report_failure(*options.output, e.what());
    return 1;
  }
  return 0;
}

}  // namespace quarn_tool
