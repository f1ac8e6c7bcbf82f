// quarn-thermal temps: the temperature matrix as CSV, four decimals, or as a
// float32 TIFF with the source's metadata (outputs/temperature_tiff.h); with
// --frame N, of frame N of a recording.
#include <iostream>

#include "commands.h"
#include "file_command.h"
#include "flir_sdk/temperature_csv.h"
#include "outputs/temperature_tiff.h"
#include "prepared_frame.h"

namespace quarn_tool {
namespace {

// The bytes of a TIFF as the text of the outcome.
std::string as_text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

FileOutcome temperatures(const std::string& file, const std::optional<std::string>& output,
                         OutputWriter& writer, const Options& options) {
  return text_result(file, output, writer, [&](FileOutcome&) {
    PreparedFrame input(file, options);
    if (options.temps_format == FramesFormat::TIFF) return as_text(outputs::temperature_tiff(input.image()));
    return flir_sdk::temperature_csv_text(input.image().get_temperature_matrix());
  });
}

}  // namespace

int run_temps(const Options& options) {
  if (options.temps_format == FramesFormat::TIFF && !options.output) {
    // A TIFF is no text for the standard output.
    std::cerr
        << "quarn-thermal: temps --format tiff needs -o OUT.tif or -o FOLDER\nTry 'quarn-thermal --help'.\n";
    return 2;
  }
  FileCommand command;
  command.extension = options.temps_format == FramesFormat::TIFF ? ".tif" : ".csv";
  command.process = [&](const std::string& file, const std::optional<std::string>& output,
                        OutputWriter& writer) { return temperatures(file, output, writer, options); };
  return run_file_command(options, command);
}

}  // namespace quarn_tool
