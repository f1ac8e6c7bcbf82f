// quarn-thermal live: connects to a camera (one given by id or address, the
// first one found, or the engine's emulated camera), streams its radiometric
// frames, prints statistics once a second (and once more at the end for the
// time since the last line) and, with --record, records the frames into a
// sequence file through the recorder attached to the stream.
// Ends after --seconds, on an interrupt, or when the connection is lost; a
// recording is completed with the frames received until then.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "commands.h"
#include "file_identity.h"
#include "flir_sdk/borrowed_thermal_image.h"
#include "flir_sdk/camera.h"
#include "flir_sdk/check_error.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sequence_recorder.h"
#include "flir_sdk/thermal_stream.h"
#include "image_setup.h"
#include "interrupt_gate.h"
#include "live_statistics.h"
#include "live_target.h"
#include "standard_output.h"

namespace quarn_tool {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kUsageExit = 2;
constexpr std::chrono::milliseconds kShortestLastLine{100};

// What the engine's threads report; they only store, the command's thread reads.
struct LiveEvents {
  std::atomic<size_t> frames{0};
  std::atomic<size_t> stream_errors{0};
  std::atomic<int32_t> stream_error_code{0};
  std::atomic<bool> disconnected{false};
  std::mutex mutex;
  std::string disconnect_reason;
};

std::string disconnect_reason(ACS_Error error) {
  // Read first: the next call into the engine clears the last error.
  const std::string detail = flir_sdk::decode_utf8_lossy(flir_sdk::sdk().ACS_getLastErrorMessage());
  std::string reason;
  if (ACS_String* text = flir_sdk::sdk().ACS_getErrorMessage(error); text != nullptr) {
    reason = flir_sdk::decode_utf8_lossy(flir_sdk::sdk().ACS_String_get(text));
    flir_sdk::sdk().ACS_String_free(text);
  }
  if (!detail.empty()) reason += (reason.empty() ? "" : ": ") + detail;
  return reason.empty() ? "code " + std::to_string(error.code) : reason;
}

// The camera's first radiometric stream, not started.
std::optional<flir_sdk::ThermalStream> thermal_stream_of(flir_sdk::Camera& camera) {
  const size_t count = camera.stream_count();
  for (size_t index = 0; index < count; ++index) {
    flir_sdk::ThermalStream stream(camera.get_stream(index));
    if (stream.is_thermal()) return stream;
  }
  return std::nullopt;
}

std::optional<flir_sdk::ImageStatistics> live_statistics(flir_sdk::ThermalStream& stream,
                                                         flir_sdk::TemperatureUnit unit) {
  std::optional<flir_sdk::ImageStatistics> statistics;
  stream.with_thermal_image([&](ACS_ThermalImage* handle) {
    try {
      flir_sdk::BorrowedThermalImage image(handle);
      image.set_temperature_unit(unit);
      statistics = image.get_statistics();
    } catch (const std::exception&) {
      // No frame yet.
    }
  });
  return statistics;
}

// A recording to replay that is missing (exit 1), or an output that would
// write over it (exit 2); 0 when the inputs are fine.
int check_inputs(const CameraChoices& choices) {
  if (!choices.emulator_sequence) return 0;
  std::error_code ec;
  if (!fs::is_regular_file(*choices.emulator_sequence, ec)) {
    report_failure(*choices.emulator_sequence, "file not found");
    return 1;
  }
  if (choices.record && same_file(*choices.emulator_sequence, *choices.record)) {
    report_failure(*choices.record, "refusing to record over the replayed recording; choose another output");
    return kUsageExit;
  }
  return 0;
}

}  // namespace

int run_live(const Options& options) {
  const CameraChoices& choices = options.camera;
  if (const int problem = check_inputs(choices); problem != 0) return problem;
  // Read by the engine when its emulator starts its cameras.
  if (choices.emulator_sequence) setenv("QUARN_EMULATOR_SEQUENCE", choices.emulator_sequence->c_str(), 1);

  // Before the engine's threads start, so that they inherit the mask.
  InterruptGate gate;
  const auto cancelled = [&gate] { return gate.stop_requested().load(); };
  LiveEvents events;
  LiveTarget target;
  try {
    target = find_live_target(choices, cancelled);
  } catch (const std::exception& e) {
    if (cancelled()) return 1;
    std::fprintf(stderr, "quarn-thermal: %s\n", one_line(e.what()).c_str());
    return 1;
  }

  int exit_code = 0;
  std::optional<flir_sdk::Camera> camera;
  try {
    camera.emplace();
    camera->connect(target.identity.get(), [&events](ACS_Error error) {
      {
        std::lock_guard lock(events.mutex);
        events.disconnect_reason = disconnect_reason(error);
      }
      events.disconnected = true;
    });
  } catch (const std::exception& e) {
    report_failure(target.label, one_line(e.what()));
    return 1;
  }
  std::optional<flir_sdk::SequenceRecorder> recorder;
  std::optional<flir_sdk::ThermalStream> stream;
  try {
    stream = thermal_stream_of(*camera);
    if (!stream) throw std::runtime_error("the camera offers no radiometric stream");
    stream->start([&events] { ++events.frames; },
                  [&events](ACS_Error error) {
                    events.stream_error_code = error.code;
                    ++events.stream_errors;
                  });
    stream->set_temperature_unit(options.unit);
    std::fprintf(stderr, "quarn-thermal: streaming %s at %.1f Hz\n", target.label.c_str(),
                 stream->get_frame_rate());
    if (choices.record) {
      recorder.emplace();
      if (choices.every_ms) recorder->set_frame_interval(true, static_cast<size_t>(*choices.every_ms));
      recorder->start(*choices.record);
      stream->attach_recorder(*recorder);
    }
  } catch (const std::exception& e) {
    report_failure(choices.record && !recorder ? *choices.record : target.label, one_line(e.what()));
    if (stream) stream->close();
    return 1;
  }

  const Clock::time_point begin = Clock::now();
  // Without --seconds: until interrupted.
  const Clock::time_point end =
      choices.seconds ? begin + std::chrono::milliseconds(static_cast<int64_t>(*choices.seconds * 1000))
                      : Clock::time_point::max();
  Clock::time_point last_line = begin;
  Clock::time_point next_line = begin + std::chrono::seconds(1);
  size_t frames_at_last_line = 0;
  size_t errors_reported = 0;
  StandardOutput out;
  // Each line is flushed at once: a run that ends by a signal keeps every
  // line it printed, also in a file or a pipe.
  const auto print_line = [&](Clock::time_point now) {
    LiveSecond second;
    second.elapsed_s = std::chrono::duration<double>(now - begin).count();
    second.frames = events.frames;
    second.frames_per_s = static_cast<double>(second.frames - frames_at_last_line) /
                          std::chrono::duration<double>(now - last_line).count();
    frames_at_last_line = second.frames;
    last_line = now;
    second.statistics = live_statistics(*stream, options.unit);
    second.unit = options.unit;
    if (recorder) {
      second.recorded = recorder->frame_count();
      second.lost = recorder->lost_frames();
    }
    try {
      out.put(live_statistics_line(second));
      out.flush();
      return true;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quarn-thermal: %s\n", e.what());
      exit_code = 1;
      return false;
    }
  };
  while (!cancelled()) {
    const Clock::time_point now = Clock::now();
    if (events.disconnected) {
      std::lock_guard lock(events.mutex);
      report_failure(target.label, "connection lost: " + events.disconnect_reason);
      exit_code = 1;
      break;
    }
    if (now >= end) break;
    if (const size_t errors = events.stream_errors; errors != errors_reported) {
      std::fprintf(stderr, "quarn-thermal: %s: stream error (code %d)\n", target.label.c_str(),
                   static_cast<int>(events.stream_error_code));
      errors_reported = errors;
    }
    if (now >= next_line) {
      if (!print_line(now)) break;
      next_line += std::chrono::seconds(1);
    }
    std::this_thread::sleep_until(std::min({next_line, end, now + std::chrono::milliseconds(50)}));
  }
  // The time since the last line (at the end of --seconds, or on an interrupt),
  // unless it is too short to say anything the line before did not.
  if (const Clock::time_point now = Clock::now(); exit_code == 0 && now - last_line >= kShortestLastLine)
    print_line(now);

  if (recorder) stream->detach_recorder();
  stream->stop();
  if (recorder) {
    try {
      recorder->stop();
      std::fprintf(stderr, "quarn-thermal: recorded %zu frames (%zu lost) into %s\n", recorder->frame_count(),
                   recorder->lost_frames(), choices.record->c_str());
    } catch (const std::exception& e) {
      report_failure(*choices.record, one_line(e.what()));
      exit_code = 1;
    }
    recorder->close();
  }
  stream->close();
  try {
    camera->disconnect();
  } catch (const std::exception& e) {
    report_failure(target.label, one_line(e.what()));
  }
  camera->close();
  return exit_code;
}

}  // namespace quarn_tool
