// ImageSession: the one open image a front end works on, an opened still or
// the selected frame of a recording played through a SequencePlayer. Every
// change goes through edit(), open or select_frame() and advances the
// revision; state() and temperatures() are read once per revision and shared,
// so the parts of a front end that show one change read the engine once.
//
// It reads like the optional ThermalImage the viewer was written against
// (has_value, ->, *, emplace, reset): reads go through ->, changes through
// edit(). Not thread-safe: one owner thread; what state() hands out is
// immutable and may be passed to any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flir_sdk/image_state.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/temperature_matrix.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

class ImageSession {
 public:
  bool has_value() const { return _shown != nullptr; }
  explicit operator bool() const { return has_value(); }
  ThermalImage* operator->() const { return _shown; }
  ThermalImage& operator*() const { return *_shown; }

  // A still image, built from the arguments of a ThermalImage.
  template <typename... Args>
  void emplace(Args&&... args) {
    reset();
    _still.emplace(std::forward<Args>(args)...);
    _shown = &*_still;
    ++_revision;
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
  // taken again, so the session always has a frame; the error is rethrown.
  void select_frame(size_t index);

  // Closes the frame, the player or the still image.
  void reset();

  // Runs `change` on the open image and advances the revision, also when
  // `change` throws (it may have changed part of the image first). An edit
  // changes what saving writes (parameters, shapes, isotherms): the image is
  // then modified until mark_saved().
  template <typename Change>
  decltype(auto) edit(Change&& change) {
    const RevisionAdvance advance(_revision);
    _modified = true;
    return std::forward<Change>(change)(*_shown);
  }

  // The same for how the image is shown (palette, unit, span, fusion), which
  // a viewer carries from image to image: no change to keep.
  template <typename Change>
  decltype(auto) view(Change&& change) {
    const RevisionAdvance advance(_revision);
    return std::forward<Change>(change)(*_shown);
  }

  // Edited since it was opened or last saved.
  bool modified() const { return _modified; }
  void mark_saved() { _modified = false; }

  // Counts every open, frame and edit; the shared reads below belong to one.
  uint64_t revision() const { return _revision; }

  // The image as it stands, read on first use in this revision. Needs an
  // open image.
  std::shared_ptr<const ImageState> state();
  // The whole temperature matrix in the current unit, read on first use in
  // this revision. Throws FLIRSDKError as the read does.
  std::shared_ptr<const TemperatureMatrix> temperatures();

 private:
  struct RevisionAdvance {
    uint64_t& revision;
    ~RevisionAdvance() { ++revision; }
  };
  template <typename Value>
  struct PerRevision {
    std::shared_ptr<const Value> value;
    uint64_t revision = 0;
  };

  std::optional<ThermalImage> _still;
  std::optional<SequencePlayer> _player;
  std::shared_ptr<BorrowedThermalImage> _frame;
  ThermalImage* _shown = nullptr;
  size_t _frame_index = 0;
  std::string _path;
  uint64_t _revision = 1;
  bool _modified = false;
  PerRevision<ImageState> _state;
  PerRevision<TemperatureMatrix> _temperatures;
};

}  // namespace flir_sdk
