// The image the window shows: an opened still image, or the selected frame of
// a recording played through a SequencePlayer. It reads like the optional
// ThermalImage the window's operations were written against (has_value, ->,
// *, emplace, reset), so they work on a still and on a frame alike.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flir_sdk/sequence_player.h"
#include "flir_sdk/thermal_image.h"

namespace quarn::viewer {

class ShownImage {
 public:
  bool has_value() const { return _shown != nullptr; }
  explicit operator bool() const { return has_value(); }
  flir_sdk::ThermalImage* operator->() const { return _shown; }
  flir_sdk::ThermalImage& operator*() const { return *_shown; }

  // A still image, built from the arguments of a ThermalImage.
  template <typename... Args>
  void emplace(Args&&... args) {
    reset();
    _still.emplace(std::forward<Args>(args)...);
    _shown = &*_still;
  }

  // Plays `path` through a player and shows its first frame. Throws
  // FLIRSDKError when the file or its first frame cannot be read.
  void open_sequence(const std::string& path);

  bool is_sequence() const { return _player.has_value(); }
  // A recording is indexed behind its first frame: the frames known so far,
  // without waiting; `complete` once that is all of them.
  size_t frames_indexed(bool* complete) const;
  size_t frame_index() const { return _frame_index; }
  // Frames per second of a recording; 0 until its index is complete (it is
  // found from the last frame) and for a still.
  double playback_rate() const;
  // The recording's damaged frames, once its index is complete.
  std::vector<std::string> index_warnings() const;

  // Shows frame `index`. On failure (FLIRSDKError) the frame shown before is
  // taken again, so the window always has a frame; the error is rethrown.
  void select_frame(size_t index);

  // Closes the frame, the player or the still image.
  void reset();

 private:
  std::optional<flir_sdk::ThermalImage> _still;
  std::optional<flir_sdk::SequencePlayer> _player;
  std::shared_ptr<flir_sdk::BorrowedThermalImage> _frame;
  flir_sdk::ThermalImage* _shown = nullptr;
  size_t _frame_index = 0;
};

}  // namespace quarn::viewer
