#include "prepared_frame.h"

#include <algorithm>

#include "image_setup.h"

namespace quarn_tool {

PreparedFrame::PreparedFrame(const std::string& path, const Options& options)
    : still_(open_prepared_image(path, options)) {
  const size_t frames = std::max<size_t>(still_.frame_count(), 1);
  const size_t wanted = options.frame ? static_cast<size_t>(*options.frame) : 0;
  if (wanted >= frames) {
    throw MissingFrame("--frame " + std::to_string(wanted) + ": the file has " + std::to_string(frames) +
                       (frames == 1 ? " frame" : " frames"));
  }
  if (frames == 1) return;
  player_.emplace(path);
  recording_ =
      RecordingFacts{player_->frame_count(), player_->playback_rate(), wanted, still_.damaged_frame_count()};
  if (wanted == 0) return;
  frame_ = player_->get_frame(wanted);
  prepare_image(*frame_, options);
}

}  // namespace quarn_tool
