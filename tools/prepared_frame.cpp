#include "prepared_frame.h"

#include "image_setup.h"

namespace quarn_tool {
namespace {

std::string frames_text(size_t frames) {
  return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

}  // namespace

PreparedFrame::PreparedFrame(const std::string& path, const Options& options)
    : still_(open_prepared_image(path, options)),
      wanted_(options.frame ? static_cast<size_t>(*options.frame) : 0) {
  const auto missing = [&](size_t frames) {
    return MissingFrame("--frame " + std::to_string(wanted_) + ": the file has " + frames_text(frames));
  };
  if (!still_.is_recording()) {
    if (wanted_ > 0) throw missing(1);
    return;
  }
  player_.emplace(path);
  if (wanted_ == 0) return;
  // A frame already indexed needs no count: a frame near the start of a
  // long recording is read at once.
  if (wanted_ >= player_->frames_indexed()) {
    const size_t frames = player_->frame_count();
    if (wanted_ >= frames) throw missing(frames);
  }
  frame_ = player_->get_frame(wanted_);
  prepare_image(*frame_, options);
}

std::optional<RecordingFacts> PreparedFrame::recording() const {
  if (!player_) return std::nullopt;
  return RecordingFacts{player_->frame_count(), player_->playback_rate(), wanted_,
                        player_->damaged_frame_count(), player_->warnings()};
}

}  // namespace quarn_tool
