#pragma once
// SequencePlayer: the owner of one SDK sequence player (a .seq or .csq
// recording, or any thermal file as one frame). It hands out frames one at a
// time as BorrowedThermalImage; a frame stays valid until the player hands
// out another, moves the selection or closes, and then the player closes it
// (the caller may close it earlier; a frame is closed once). Used from one
// thread. Closing is idempotent; the destructor closes. Movable, not copyable.
#include <atlas_c_sdk.h>

#include <cstddef>
#include <memory>
#include <string>

#include "flir_sdk/borrowed_thermal_image.h"

namespace flir_sdk {

class SequencePlayer {
 public:
  // Raises FLIRSDKError "Opening sequence {path}: ..." when the SDK reports
  // an error, "Failed to open sequence file: {path}" when it returns no player.
  explicit SequencePlayer(const std::string& file_path);
  ~SequencePlayer();
  SequencePlayer(SequencePlayer&& other) noexcept;
  SequencePlayer& operator=(SequencePlayer&& other) noexcept;
  SequencePlayer(const SequencePlayer&) = delete;
  SequencePlayer& operator=(const SequencePlayer&) = delete;

  // Every operation below raises FLIRSDKError "SequencePlayer is closed"
  // after close (the SDK is never called with a released handle).
  // The frames are indexed behind the first one: frame_count, last, the
  // rate, the damaged frames and the warnings wait for the whole index.
  size_t frame_count() const;
  // Frames indexed so far, without waiting; `complete` when that is all.
  size_t frames_indexed(bool* complete = nullptr) const;
  // Frames whose directory or records cannot be read (an error when asked for).
  size_t damaged_frame_count() const;
  // One sentence per damaged frame, and why the frames end before the file
  // does; empty when the recording is whole.
  std::vector<std::string> warnings() const;
  // The frame at `index` (zero-based) or at the selected index. Raises
  // FLIRSDKError "getFrame({index}): ..." / "getCurrentFrame: ..." on an SDK
  // error (an index past the end, a damaged frame), "... returned NULL" for
  // no image; the previous frame is closed either way.
  std::shared_ptr<BorrowedThermalImage> get_frame(size_t index);
  std::shared_ptr<BorrowedThermalImage> get_current_frame();
  void first();
  void last();
  // False when there is no next (previous) frame.
  bool next();
  bool previous();
  size_t selected_index() const;
  // Raises FLIRSDKError "setSelectedIndex({index}): ..." past the end.
  void set_selected_index(size_t index);
  // Frames per second.
  double playback_rate() const;
  void set_playback_rate(double fps);

  void close();
  bool is_open() const { return _ptr != nullptr; }
  const std::string& file_path() const { return _file_path; }

 private:
  ACS_ThermalSequencePlayer* _player() const;
  void _release_current_frame() noexcept;
  std::shared_ptr<BorrowedThermalImage> _hand_out(ACS_ThermalImage* image, const std::string& context);

  ACS_ThermalSequencePlayer* _ptr = nullptr;
  std::string _file_path;
  std::shared_ptr<BorrowedThermalImage> _current_frame;
};

// "SequencePlayer('/data/run1.seq', frames=120)", or "SequencePlayer(closed)".
std::string to_string(const SequencePlayer& player);

}  // namespace flir_sdk
