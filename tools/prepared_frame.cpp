#include "prepared_frame.h"

#include "flir_sdk/errors.h"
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
  // Asked for before the count: a frame near the start of a long recording
  // needs only the index up to it.
  try {
    frame_ = player_->get_frame(wanted_);
  } catch (const flir_sdk::FLIRSDKError& error) {
    if (error.code() == ACS_ERR_OUT_OF_RANGE) throw missing(player_->frame_count());
    throw;
  }
  prepare_image(*frame_, options);
}

std::optional<RecordingFacts> PreparedFrame::recording() const {
  if (!player_) return std::nullopt;
  return flir_sdk::recording_facts(*player_, wanted_);
}

}  // namespace quarn_tool
