// quarn-thermal convert: save an image as radiometric JPEG or FFF with the
// chosen palette, unit and parameters, and the isotherms of --isotherm added
// after those the file keeps. The output's extension must name the format
// (.jpg/.jpeg, .fff) or be absent; with several inputs each goes to
// -o FOLDER as NAME.jpg (NAME.fff with --format fff).
//
// A recording (.seq/.csq with more than one FFF frame) becomes a still only
// with --frame N, which saves frame N. The output may not be the input
// file itself (the same path, or another name of the same file) unless the
// input is a still saved in its own container format, which keeps
// everything it had.
//
// The engine writes the output atomically in one stage (its own temporary in
// the output folder, synced and renamed). SIGINT, SIGTERM and SIGHUP are held
// back while it writes, so an interrupt never leaves its temporary behind: it
// takes effect as soon as the save has finished or failed.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "atomic_file.h"
#include "commands.h"
#include "file_command.h"
#include "file_identity.h"
#include "image_setup.h"
#include "prepared_frame.h"

namespace quarn_tool {
namespace {

constexpr int kUsageExit = 2;

const char* format_name(flir_sdk::FileFormat format) {
  return format == flir_sdk::FileFormat::FFF ? "an FFF" : "a radiometric JPEG";
}

// A recording needs --frame: convert saves one still. (A frame the file
// lacks is found when the frame is read.)
std::string frame_problem(const PreparedFrame& input, const Options& options) {
  const std::optional<RecordingFacts> recording = input.recording();
  if (recording && !options.frame) {
    return "a recording of " + std::to_string(recording->frames) +
           " frames; convert saves one still: choose it with --frame N (0 is the first)";
  }
  return {};
}

std::string overwrite_problem(const flir_sdk::ThermalImage& image, const std::string& input,
                              const std::string& output, flir_sdk::FileFormat format) {
  if (!same_file(input, output)) return {};
  if (image.is_recording()) {
    return "refusing to write one frame over the recording itself (its other frames would be lost); choose "
           "another output";
  }
  if (image.source_format() != format) {
    return std::string("refusing to replace the input with ") + format_name(format) +
           " file (the rest of its container would be lost); choose another output";
  }
  return {};
}

// The format the output's name asks for: none without an extension; an
// extension of another kind of file is refused (a PNG picture is render's).
std::optional<flir_sdk::FileFormat> format_of_name(const std::string& output, std::string& problem) {
  std::string extension = std::filesystem::path(output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (extension.empty()) return std::nullopt;
  if (extension == ".jpg" || extension == ".jpeg") return flir_sdk::FileFormat::JPEG;
  if (extension == ".fff") return flir_sdk::FileFormat::FFF;
  problem = "convert writes radiometric JPEG (.jpg, .jpeg) or FFF (.fff) files, not '" + extension + "'" +
            (extension == ".png" ? " (a PNG picture: quarn-thermal render)" : "");
  return std::nullopt;
}

FileOutcome convert_one(const std::string& input, const std::string& output, const Options& options) {
  std::string problem;
  const std::optional<flir_sdk::FileFormat> named = format_of_name(output, problem);
  const flir_sdk::FileFormat format = options.format.value_or(named.value_or(flir_sdk::FileFormat::JPEG));
  std::optional<PreparedFrame> prepared;
  try {
    prepared.emplace(input, options);
  } catch (const MissingFrame& e) {
    return FileOutcome::failure(input, e.what(), kUsageExit);
  } catch (const std::exception& e) {
    return FileOutcome::failure(input, e.what(), 1);
  }
  if (const std::string frame = frame_problem(*prepared, options); !frame.empty())
    return FileOutcome::failure(input, frame, kUsageExit);
  flir_sdk::ThermalImage* image = &prepared->image();
  if (const std::string overwrite = overwrite_problem(prepared->still(), input, output, format);
      !overwrite.empty())
    return FileOutcome::failure(output, overwrite, kUsageExit);
  // After the checks above, whose reasons say more about such an output.
  if (!problem.empty()) return FileOutcome::failure(output, problem, kUsageExit);
  if (options.format && named && *options.format != *named) {
    return FileOutcome::failure(output,
                                std::string("the name asks for ") + format_name(*named) +
                                    " file but --format asks for " + format_name(*options.format) + " one",
                                kUsageExit);
  }
  try {
    if (options.palette) image->set_palette(*options.palette);
    add_isotherms(*image, options.isotherms);
  } catch (const std::exception& e) {
    return FileOutcome::failure(input, e.what(), 1);
  }
  try {
    const std::filesystem::path folder = std::filesystem::path(output).has_parent_path()
                                             ? std::filesystem::path(output).parent_path()
                                             : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
      throw std::runtime_error("output folder does not exist: " + folder.string());
    const DeferredSignals held;
    image->save(output, format);
  } catch (const std::exception& e) {
    return FileOutcome::failure(output, e.what(), 1);
  }
  return {};
}

}  // namespace

int run_convert(const Options& options) {
  FileCommand command;
  command.checks_own_input = true;
  command.extension = options.format == flir_sdk::FileFormat::FFF ? ".fff" : ".jpg";
  // The engine saves each still itself, durably.
  command.process = [&](const std::string& input, const std::optional<std::string>& output, OutputWriter&) {
    return convert_one(input, *output, options);
  };
  return run_file_command(options, command);
}

}  // namespace quarn_tool
