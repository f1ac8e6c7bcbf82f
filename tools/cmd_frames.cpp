// quarn-thermal frames: the frames of a recording, one file each, named
// NAME_000123.EXT after the input and the frame's index: temperatures as CSV
// or TIFF, the picture as PNG (the frame's stored palette and span), or radiometric
// JPEG/FFF stills. Each file is written atomically. A damaged frame ends the
// export with a message (exit 1); the files before it stay.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "atomic_file.h"
#include "commands.h"
#include "file_identity.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/temperature_csv.h"
#include "format_core/stale_temporaries.h"
#include "image_setup.h"
#include "output_batch.h"
#include "outputs/temperature_tiff.h"
#include "png_encoder.h"
#include "progress_bar.h"

namespace quarn_tool {
namespace {

namespace fs = std::filesystem;

// Checks the requested frame range, then reads the chosen frames one by one, applies the options
// to each and writes it in the chosen format. CSV, TIFF and PNG frames go into a batch that is
// flushed when enough are held, when more than a second has passed, and at the end; JPEG and FFF
// stills are saved directly. The progress bar advances only after a successful flush. A bad range
// or a refused output returns 2, a failed read or write returns 1.
constexpr int kUsageExit = 2;

const char* extension_of(FramesFormat format) {
  switch (format) {
    case FramesFormat::PNG:
      return ".png";
    case FramesFormat::JPEG:
      return ".jpg";
    case FramesFormat::FFF:
      return ".fff";
    case FramesFormat::TIFF:
      return ".tif";
    default:
      return ".csv";
  }
}

// Pads the index to six digits so that names sort in frame order: index 123 of "scan" as PNG gives
// scan_000123.png. Above 999999 the number grows wider and is not cut.
fs::path frame_path(const fs::path& folder, const std::string& stem, size_t index, FramesFormat format) {
  char number[32];
  std::snprintf(number, sizeof number, "_%06zu", index);
  return folder / (stem + number + extension_of(format));
}

// The view carries its length, so zero bytes inside an encoded picture do not end it early.
void write_bytes(OutputWriter& writer, const fs::path& path, const std::vector<uint8_t>& bytes) {
  writer.write(path, [&](OutputSink& out) {
    out.put(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  });
}

// CSV, PNG and TIFF go through the given writer; JPEG and FFF do not use it, so a later batch
// flush has no part in them.
void export_frame(flir_sdk::ThermalImage& frame, const fs::path& path, FramesFormat format,
                  OutputWriter& writer) {
  switch (format) {
    case FramesFormat::CSV: {
      const flir_sdk::TemperatureMatrix matrix = frame.get_temperature_matrix();
      writer.write(path, [&](OutputSink& out) { out.put(flir_sdk::temperature_csv_text(matrix)); });
      break;
    }
    case FramesFormat::PNG:
      write_bytes(writer, path, encode_png(frame.render_to_picture()));
      break;
    case FramesFormat::TIFF:
      write_bytes(writer, path, outputs::temperature_tiff(frame));
      break;
    case FramesFormat::JPEG:
    case FramesFormat::FFF: {
      // Lives until the end of this case, so signals are held back for one save at a time and not
      // for the whole export.
      const DeferredSignals held;
      frame.save(path.string(),
                 format == FramesFormat::FFF ? flir_sdk::FileFormat::FFF : flir_sdk::FileFormat::JPEG);
      break;
    }
  }
}

}  // namespace

int run_frames(const Options& options) {
  const std::string& input = options.files.front();
  const SequenceChoices& choice = options.sequence;
  std::optional<flir_sdk::SequencePlayer> player;
  try {
    std::error_code ec;
    if (!fs::exists(input, ec)) throw std::runtime_error("file not found");
    player.emplace(input);
  } catch (const std::exception& e) {
    report_failure(input, e.what());
    return 1;
  }
  const size_t count = player->frame_count();
  const size_t first = static_cast<size_t>(choice.first.value_or(0));
  // For an empty recording count - 1 wraps round, but --first 0 then fails the check below and
  // ends the run.
  const size_t last = choice.last ? static_cast<size_t>(*choice.last) : count - 1;
  for (const auto& [option, index] : {std::pair{"--first", first}, std::pair{"--last", last}}) {
    if (index >= count) {
      report_failure(input, std::string(option) + " " + std::to_string(index) + ": the file has " +
                                std::to_string(count) + (count == 1 ? " frame" : " frames"));
      return kUsageExit;
    }
  }
  if (first > last) {
    report_failure(input, "--first " + std::to_string(first) + " comes after --last " + std::to_string(last));
    return kUsageExit;
  }
  const fs::path folder = options.output.value_or(".");
  try {
    fs::create_directories(folder);
  } catch (const std::exception& e) {
    report_failure(folder.string(), e.what());
    return 1;
  }
  const std::string stem = fs::path(input).stem().string();
  const InputFiles input_file({input});
  const size_t every = static_cast<size_t>(choice.every);
  // Needs every to be at least 1. Both ends count: 10 to 20 by 5 gives 10 / 5 + 1 = 3 frames (10,
  // 15, 20); 10 to 19 gives 9 / 5 + 1 = 2.
  const size_t total = (last - first) / every + 1;
  // The names this run will write, so that the cleanup below accepts no others.
  std::set<std::string> names;
  for (size_t index = first; index <= last; index += every)
    names.insert(frame_path(folder, stem, index, choice.format).filename().string());
  quarn::remove_stale_temporaries(folder,
                                  [&](std::string_view name) { return names.contains(std::string(name)); });
  // CSV, TIFF and PNG frames are made durable together (output_batch.h); the
  // engine saves each JPEG or FFF still itself.
  OutputBatch batch;
  const size_t held_limit = OutputBatch::recommended_hold();
  auto last_flush = std::chrono::steady_clock::now();
  size_t flushed = 0;  // frames whose files are in place
  // Reports only the first failure of a batch and returns false, on which the loop and the final
  // flush end the command with 1.
  const auto flush = [&]() -> bool {
    const auto failures = batch.flush();
    last_flush = std::chrono::steady_clock::now();
    if (failures.empty()) return true;
    report_failure(failures.begin()->first.string(), failures.begin()->second);
    return false;
  };
  ProgressBar progress(total, error_output_is_terminal(), stderr, "frames");
  size_t done = 0;
  for (size_t index = first; index <= last; index += every) {
    std::shared_ptr<flir_sdk::BorrowedThermalImage> frame;
    try {
      frame = player->get_frame(index);
      prepare_image(*frame, options);
    } catch (const std::exception& e) {
      progress.finish();
      // Puts the earlier frames still held in place before the message counts them; the result is
      // not needed because the command fails anyway.
      flush();
      report_failure(input, "frame " + std::to_string(index) + " is damaged, stopping after " +
                                std::to_string(done) + " written: " + e.what());
      return 1;
    }
    const fs::path path = frame_path(folder, stem, index, choice.format);
    if (const auto refusal = input_file.overwrite_refusal(path.string())) {
      progress.finish();
      report_failure(path.string(), *refusal);
      return kUsageExit;
    }
    try {
      export_frame(*frame, path, choice.format, batch);
    } catch (const std::exception& e) {
      progress.finish();
      flush();
      report_failure(path.string(), e.what());
      return 1;
    }
    ++done;
    // The time limit keeps files and the bar moving when frames are slow. It is tested only after
    // a frame is exported, so one slow frame can exceed it.
    if (batch.held() >= held_limit ||
        std::chrono::steady_clock::now() - last_flush > std::chrono::seconds(1)) {
      if (!flush()) {
        progress.finish();
        return 1;
      }
      // Counts only frames flushed since the last advance: with 12 done and 8 flushed before, the
      // bar moves by 4.
      progress.advance(done - flushed);
      flushed = done;
    }
  }
  if (!flush()) {
    progress.finish();
    return 1;
  }
  progress.advance(done - flushed);
  return 0;
}

}  // namespace quarn_tool
