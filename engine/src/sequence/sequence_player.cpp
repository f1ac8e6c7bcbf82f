#include "sequence/sequence_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "container/fff_block.h"
#include "container/fff_reader.h"
#include "core/image_loader.h"
#include "format_core/jpeg_segments.h"
#include "records/camera_info_decoder.h"

namespace quarn {

namespace {

// Capture time of a frame in seconds, from its camera-info record; nothing
// when the frame has none or states no time.
std::optional<double> capture_time(ByteView frame) {
  try {
    const ByteView record = fff_record_view(frame, fff_type::camera_info);
    if (record.empty()) return std::nullopt;
    const CameraInfo camera = decode_camera_info(record);
    if (camera.capture_time_utc == 0) return std::nullopt;
    return camera.capture_time_utc + (camera.capture_milliseconds % 1000) / 1000.0;
  } catch (const EngineError&) {
    return std::nullopt;
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

uint16_t camera_frame_rate(ByteView frame) {
  try {
    const ByteView record = fff_record_view(frame, fff_type::camera_info);
    return record.empty() ? 0 : decode_camera_info(record).frame_rate;
  } catch (const EngineError&) {
    return 0;
  } catch (const FormatError&) {
    return 0;
  }
}

std::string describe_index(size_t index, size_t count) {
  return "frame " + std::to_string(index) + " is past the last frame (the sequence has " +
         std::to_string(count) + (count == 1 ? " frame)" : " frames)");
}

}  // namespace

SequencePlayer::SequencePlayer(const std::filesystem::path& path, std::unique_ptr<ThermalImage> image)
    : file_(path), image_(std::move(image)) {}

SequencePlayer::~SequencePlayer() {
  wait_for_ahead();
}

void SequencePlayer::wait_for_ahead() noexcept {
  if (ahead_job_.valid()) ahead_job_.wait();
}

ByteView SequencePlayer::read_frame(size_t index, std::vector<uint8_t>& buffer) const {
  return file_.read(index, buffer);
}

double SequencePlayer::playback_rate() const {
  if (!rate_) rate_ = file_.is_jpeg() ? kDefaultRate : rate_from_frames();
  return *rate_;
}

double SequencePlayer::rate_from_frames() const {
  // Its own buffer: the frame last decoded may still refer to the player's.
  std::vector<uint8_t> buffer;
  const size_t count = frame_count();
  // A damaged first or last frame has no time stamp to give; nor has one
  // the file lost since it was indexed.
  const auto time_of = [&](size_t index) -> std::optional<double> {
    try {
      return capture_time(read_frame(index, buffer));
    } catch (const EngineError&) {
      return std::nullopt;
    }
  };
  if (count > 1) {
    const auto first = time_of(0);
    const auto last = time_of(count - 1);
    if (first && last && *last > *first) return static_cast<double>(count - 1) / (*last - *first);
  }
  try {
    const uint16_t camera_rate = camera_frame_rate(read_frame(0, buffer));
    return camera_rate > 0 ? camera_rate : kDefaultRate;
  } catch (const EngineError&) {
    return kDefaultRate;
  }
}

std::vector<std::string> SequencePlayer::index_warnings() const {
  std::vector<std::string> lines;
  const size_t count = frame_count();
  if (file_.damaged_frames() > 0) {
    for (size_t index = 0; index < count; ++index) {
      if (file_.location(index).damaged)
        lines.push_back("frame " + std::to_string(index) + " of " + std::to_string(count) +
                        " is damaged (its record directory or records cannot be read)");
    }
  }
  if (const std::string reason = file_.frames_end_early(); !reason.empty())
    lines.push_back("the frames end before the file does, after frame " + std::to_string(count - 1) + ": " +
                    reason);
  return lines;
}

ThermalImage& SequencePlayer::frame(size_t index) {
  if (!file_.has_frame(index))
    throw EngineError(ErrorCode::out_of_range, describe_index(index, frame_count()));
  if (decoded_ == index) return *image_;
  if (file_.is_jpeg()) {
    image_->data = load_image(read_frame(0, frame_buffer_).bytes());
  } else {
    try {
      decode_into_scratch(index);
      image_->data.replace_frame(scratch_);
    } catch (const EngineError& error) {
      throw EngineError(error.code(), "frame " + std::to_string(index) + ": " + error.what());
    } catch (const FormatError& error) {
      throw EngineError(ErrorCode::corrupt, "frame " + std::to_string(index) + ": " + error.what());
    }
  }
  // The shapes are the frame's own, read from its record when asked for.
  image_->measurements = measure::Collection{};
  const std::optional<size_t> before = decoded_;
  decoded_ = index;
  if (!file_.is_jpeg()) {
    // The next frame in the direction of the last move; at either end of
    // the recording the only way on is back.
    const bool backwards = before && *before > index;
    if (backwards && index > 0) {
      decode_ahead(index - 1);
    } else if (file_.has_frame(index + 1)) {
      decode_ahead(index + 1);
    } else if (index > 0) {
      decode_ahead(index - 1);
    }
  }
  return *image_;
}

void SequencePlayer::decode_into_scratch(size_t index) {
  bool taken = false;
  if (ahead_index_ == index && ahead_job_.valid()) {
    try {
      ahead_job_.get();
      std::swap(scratch_, ahead_);
      decode_time_ = ahead_time_;
      taken = true;
    } catch (...) {
      // Decoded again below, so a damaged frame is reported as any other.
    }
    ahead_index_.reset();
  }
  // A worker still busy with another frame writes only its own buffers.
  if (!taken) {
    const auto start = std::chrono::steady_clock::now();
    decode_fff_into(read_frame(index, frame_buffer_), scratch_);
    decode_time_ = std::chrono::steady_clock::now() - start;
  }
  scratch_.source.kind = SourceKind::fff;
}

void SequencePlayer::decode_ahead(size_t index) {
  if (ahead_index_ == index || !file_.has_frame(index)) return;
  // Uncompressed frames decode faster than a thread starts.
  if (decode_time_ < kWorthDecodingAhead) return;
  // Never wait here for a guess that went wrong: the next frame asked for
  // may well be the one still being decoded.
  if (ahead_job_.valid() && ahead_job_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  ahead_index_ = index;
  ahead_job_ = std::async(std::launch::async, [this, index] {
    const auto start = std::chrono::steady_clock::now();
    decode_fff_into(read_frame(index, ahead_buffer_), ahead_);
    ahead_time_ = std::chrono::steady_clock::now() - start;
  });
}

void SequencePlayer::select(size_t index) {
  if (!file_.has_frame(index))
    throw EngineError(ErrorCode::out_of_range, describe_index(index, frame_count()));
  selected_ = index;
}

bool SequencePlayer::next() {
  if (!file_.has_frame(selected_ + 1)) return false;
  ++selected_;
  return true;
}

bool SequencePlayer::previous() noexcept {
  if (selected_ == 0) return false;
  --selected_;
  return true;
}

void SequencePlayer::set_playback_rate(double fps) {
  if (!std::isfinite(fps) || fps <= 0.0) {
    throw EngineError(ErrorCode::invalid_argument, "playback rate must be above 0 frames per second");
  }
  rate_ = fps;
}

}  // namespace quarn
