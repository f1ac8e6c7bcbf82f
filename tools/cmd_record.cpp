// quarn-thermal record: the images and the frames of the recordings given, in
// order, recorded into a new sequence file through the engine's recorder
// (frames as stored, or lossless JPEG-LS with --compress; --interval-ms skips
// frames closer in time than that to the last one recorded). The file appears
// at OUT only when complete. A file or frame that cannot be read ends the
// recording there with a message (exit 1); OUT then holds the frames before it.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "commands.h"
#include "file_identity.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/sequence_recorder.h"
#include "image_setup.h"
#include "progress_bar.h"

namespace quarn_tool {
namespace {

namespace fs = std::filesystem;

constexpr int kUsageExit = 2;

// Frames in every input, opened once each; throws for an unreadable input.
std::vector<flir_sdk::SequencePlayer> open_inputs(const std::vector<std::string>& files, size_t& frames) {
  std::vector<flir_sdk::SequencePlayer> players;
  frames = 0;
  for (const std::string& file : files) {
    std::error_code ec;
    if (!fs::exists(file, ec)) throw std::runtime_error(file + ": file not found");
    try {
      players.emplace_back(file);
    } catch (const std::exception& e) {
      throw std::runtime_error(file + ": " + e.what());
    }
    frames += players.back().frame_count();
  }
  return players;
}

}  // namespace

int run_record(const Options& options) {
  const std::string& output = *options.output;
  if (const auto refusal = InputFiles(options.files).overwrite_refusal(output)) {
    report_failure(output, *refusal);
    return kUsageExit;
  }
  size_t total = 0;
  std::vector<flir_sdk::SequencePlayer> players;
  try {
    players = open_inputs(options.files, total);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarn-thermal: %s\n", one_line(e.what()).c_str());
    return 1;
  }
  std::optional<flir_sdk::SequenceRecorder> recorder;
  try {
    recorder.emplace();
    recorder->set_compression(options.sequence.compress);
    if (options.sequence.interval_ms)
      recorder->set_frame_interval(true, static_cast<size_t>(*options.sequence.interval_ms));
    recorder->start(output);
  } catch (const std::exception& e) {
    report_failure(output, e.what());
    return 1;
  }
  int exit_code = 0;
  {
    ProgressBar progress(total, error_output_is_terminal(), stderr, "frames");
    for (size_t input = 0; input < players.size() && exit_code == 0; ++input) {
      for (size_t index = 0; index < players[input].frame_count(); ++index) {
        try {
          const auto frame = players[input].get_frame(index);
          prepare_image(*frame, options);
          recorder->add_image(*frame);
        } catch (const std::exception& e) {
          progress.finish();
          report_failure(options.files[input], "frame " + std::to_string(index) + ": " + e.what() +
                                                   "; the recording stops with the " +
                                                   std::to_string(recorder->frame_count()) +
                                                   " frames before it");
          exit_code = 1;
          break;
        }
        progress.advance();
      }
    }
  }
  try {
    recorder->stop();
  } catch (const std::exception& e) {
    report_failure(output, e.what());
    return 1;
  }
  return exit_code;
}

}  // namespace quarn_tool
