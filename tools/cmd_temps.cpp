// quarn-thermal temps: the temperature matrix as CSV, four decimals (with
// --frame N, of frame N of a recording).
#include "commands.h"
#include "file_command.h"
#include "flir_sdk/temperature_csv.h"
#include "prepared_frame.h"

namespace quarn_tool {
namespace {

FileOutcome temperatures(const std::string& file, const std::optional<std::string>& output,
                         OutputWriter& writer, const Options& options) {
  return text_result(file, output, writer, [&](FileOutcome&) {
    PreparedFrame input(file, options);
    return flir_sdk::temperature_csv_text(input.image().get_temperature_matrix());
  });
}

}  // namespace

int run_temps(const Options& options) {
  FileCommand command;
  command.extension = ".csv";
  command.process = [&](const std::string& file, const std::optional<std::string>& output,
                        OutputWriter& writer) { return temperatures(file, output, writer, options); };
  return run_file_command(options, command);
}

}  // namespace quarn_tool
