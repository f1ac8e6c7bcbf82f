// quarn-thermal record: the images and the frames of the recordings given, in
// order, recorded into a new sequence file (.seq or .csq) through the
// engine's recorder (frames as stored, or lossless JPEG-LS with --compress;
// --interval-ms skips frames closer in time than that to the last one
// recorded). The first frame of every input is read before anything is
// written: an input that cannot be read, or whose frames differ in size from
// the first input's, is refused and leaves no file. The file appears at OUT
// only when complete. A later frame that cannot be read or differs in size
// ends the recording there with a message (exit 1); OUT then holds the
// frames before it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

struct FrameSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const FrameSize&) const = default;
};

FrameSize size_of(const flir_sdk::ThermalImage& frame) {
  return {frame.width(), frame.height()};
}

std::string size_text(FrameSize size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// Why the inputs cannot make one recording, read from the first frame of
// each: "FILE: reason" with its exit code, or nothing. Sets `size` to the
// size every frame must have.
std::optional<std::pair<int, std::string>> input_refusal(std::vector<flir_sdk::SequencePlayer>& players,
                                                         const std::vector<std::string>& files,
                                                         FrameSize& size) {
  for (size_t input = 0; input < players.size(); ++input) {
    FrameSize own;
    try {
      own = size_of(*players[input].get_frame(0));
    } catch (const std::exception& e) {
      return std::pair{1, failure_line(files[input], e.what())};
    }
    if (input == 0) {
      size = own;
    } else if (own != size) {
      return std::pair{
          kUsageExit,
          failure_line(files[input], "its frames are " + size_text(own) + ", those of " + files.front() +
                                         " " + size_text(size) + "; a sequence holds frames of one size")};
    }
  }
  return std::nullopt;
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
  FrameSize size;
  try {
    players = open_inputs(options.files, total);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarn-thermal: %s\n", one_line(e.what()).c_str());
    return 1;
  }
  if (const auto refusal = input_refusal(players, options.files, size)) {
    std::fputs(refusal->second.c_str(), stderr);
    return refusal->first;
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
          if (size_of(*frame) != size)
            throw std::runtime_error("its size is " + size_text(size_of(*frame)) + ", not " +
                                     size_text(size) + " as the frames before it");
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
