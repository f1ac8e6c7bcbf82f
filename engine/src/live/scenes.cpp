/*
 * Produces raw counts for an emulated camera, either drawn by formula or taken from a recording.
 * Both constructors complete format_ first, since fill relies on its width and height to lay out
 * the caller's buffer. The recording scene copies from preloaded counts when it has them and
 * otherwise goes through the player, with the frame number wrapped so that playback loops.
 */
#include "live/scenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/engine_error.h"
#include "core/image_data.h"
#include "image/thermal_image.h"

namespace quarn::live {

namespace {

// Clamped before narrowing, so a temperature beyond the 16-bit range saturates instead of wrapping
// round.
uint16_t count_of(const ImageData& image, double celsius) {
  return static_cast<uint16_t>(std::clamp(std::lround(image.temperature_to_raw(celsius)), 0L, 65535L));
}

}  // namespace

SyntheticScene::SyntheticScene(int width, int height, double frame_rate) {
  format_.width = width;
  format_.height = height;
  format_.frame_rate = frame_rate;
  format_.calibration = ImageData::default_calibration();
  const ImageData reference = ImageData::blank(1, 1);  // Celsius, default conditions
  format_.parameters = reference.parameters();
  background_.resize(static_cast<size_t>(width));
  // The slope runs from 18 degrees in the first column to 26 in the last; max keeps a one-column
  // image from dividing by zero.
  for (int x = 0; x < width; ++x)
    background_[x] = count_of(reference, 18.0 + 8.0 * x / std::max(1, width - 1));
  spot_count_ = count_of(reference, 60.0);
}

void SyntheticScene::fill(uint64_t frame, std::span<uint16_t> counts) {
  const int width = format_.width;
  const int height = format_.height;
  // One turn takes 120 frames, 4 seconds at 30 Hz. The remainder is taken on the integer, so the
  // angle stays exact however large the frame number grows.
  const double angle = 2.0 * std::numbers::pi * static_cast<double>(frame % 120) / 120.0;
  const double cx = width / 2.0 + width / 4.0 * std::cos(angle);
  const double cy = height / 2.0 + height / 4.0 * std::sin(angle);
  // A tenth of the shorter side, but at least 4: 640 x 480 gives 48 pixels.
  const double radius = std::max(4, std::min(width, height) / 10);
  for (int y = 0; y < height; ++y) {
    uint16_t* row = counts.data() + static_cast<size_t>(y) * width;
    std::copy(background_.begin(), background_.end(), row);
    const double dy = y - cy;
    if (std::abs(dy) > radius) continue;
    // Half the width of the circle in this row, from Pythagoras; rows further away than the radius
    // were skipped, so the root is never of a negative number.
    const double half = std::sqrt(radius * radius - dy * dy);
    const int from = std::max(0, static_cast<int>(cx - half));
    const int to = std::min(width - 1, static_cast<int>(cx + half));
    for (int x = from; x <= to; ++x) row[x] = spot_count_;
  }
}

SequenceScene::SequenceScene(const std::filesystem::path& path) : player_(path) {
  const auto& first = player_.frame(0).data;
  format_.width = first.width();
  format_.height = first.height();
  format_.frame_rate = player_.playback_rate();
  format_.calibration = first.calibration();
  format_.parameters = first.parameters();
  const size_t frame_bytes = static_cast<size_t>(format_.width) * format_.height * sizeof(uint16_t);
  // Dividing the limit avoids multiplying up the total size. At 640 x 480 a frame takes 614400
  // bytes, so up to 436 frames are preloaded.
  if (player_.frame_count() <= kPreloadBytes / frame_bytes) {
    for (size_t i = 0; i < player_.frame_count(); ++i) {
      std::vector<uint16_t> counts(frame_bytes / sizeof(uint16_t));
      fill_from_player(i, counts);
      preloaded_.push_back(std::move(counts));
    }
  }
}

void SequenceScene::fill(uint64_t frame, std::span<uint16_t> counts) {
  if (!preloaded_.empty()) {
    const auto& stored = preloaded_[frame % preloaded_.size()];
    std::copy(stored.begin(), stored.end(), counts.begin());
    return;
  }
  fill_from_player(static_cast<size_t>(frame % player_.frame_count()), counts);
}

void SequenceScene::fill_from_player(size_t index, std::span<uint16_t> counts) {
  try {
    const auto& data = player_.frame(index).data;
    // format_ is fixed by the first frame, so a frame of another size cannot fill the buffer and
    // goes out as zero counts, like one that fails to decode.
    if (data.width() == format_.width && data.height() == format_.height) {
      std::copy(data.raw().begin(), data.raw().end(), counts.begin());
      return;
    }
  } catch (const std::exception&) {
    // A damaged frame goes out as a blank one; the stream goes on.
  }
  std::fill(counts.begin(), counts.end(), uint16_t{0});
}

std::unique_ptr<ThermalScene> make_scene(const std::filesystem::path* sequence) {
  if (sequence == nullptr) return std::make_unique<SyntheticScene>();
  return std::make_unique<SequenceScene>(*sequence);
}

}  // namespace quarn::live
