// quarn-thermal info: one JSON object per file, an array for several files
// (or one NAME.json per file with -o FOLDER); with --frame N, describing
// frame N of each recording.
#include "commands.h"
#include "file_command.h"
#include "info_json.h"
#include "prepared_frame.h"

namespace quarn_tool {
namespace {

FileOutcome describe(const std::string& file, const std::optional<std::string>& output, OutputWriter& writer,
                     const Options& options) {
  return text_result(
      file, output, writer,
      [&](FileOutcome& outcome) {
        PreparedFrame input(file, options);
        std::vector<std::string> failures;
        const std::optional<RecordingFacts> recording = input.recording();
        const Json info = image_info(file, input.image(), failures, recording ? &*recording : nullptr);
        for (const std::string& failure : failures) outcome.failures.push_back({file, failure});
        if (!failures.empty()) outcome.exit_code = 1;
        return json_text(info);
      },
      "\n");
}

}  // namespace

int run_info(const Options& options) {
  FileCommand command;
  command.extension = ".json";
  command.json_to_standard_output = true;
  command.process = [&](const std::string& file, const std::optional<std::string>& output,
                        OutputWriter& writer) { return describe(file, output, writer, options); };
  return run_file_command(options, command);
}

}  // namespace quarn_tool
