// quarn-thermal temps: the temperature matrix as CSV, four decimals.
#include <cstdio>

#include "commands.h"
#include "file_command.h"
#include "image_setup.h"

namespace quarn_tool {
namespace {

// The only rounding is the printed one: each value as read, to four
// decimals ("-0.0000" is written as "0.0000").
std::string csv_text(const flir_sdk::TemperatureMatrix& m) {
  std::string text;
  text.reserve(static_cast<size_t>(m.rows()) * static_cast<size_t>(m.cols()) * 9);
  char buffer[64];
  for (int32_t r = 0; r < m.rows(); ++r) {
    for (int32_t c = 0; c < m.cols(); ++c) {
      if (c > 0) text += ',';
      const int n = std::snprintf(buffer, sizeof buffer, "%.4f", m.at(r, c));
      const bool negative_zero = n == 7 && std::string_view(buffer, 7) == "-0.0000";
      text.append(buffer + (negative_zero ? 1 : 0), buffer + n);
    }
    text += '\n';
  }
  return text;
}

FileOutcome temperatures(const std::string& file, const std::optional<std::string>& output,
                         const Options& options) {
  return text_result(file, output, [&](FileOutcome&) {
    return csv_text(open_prepared_image(file, options).get_temperature_matrix());
  });
}

}  // namespace

int run_temps(const Options& options) {
  FileCommand command;
  command.extension = ".csv";
  command.process = [&](const std::string& file, const std::optional<std::string>& output) {
    return temperatures(file, output, options);
  };
  return run_file_command(options, command);
}

}  // namespace quarn_tool
