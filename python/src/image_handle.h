#pragma once
// The state behind one Python Image: the engine image it works on, the lock
// that serialises calls on it, and what the caller chose for it. The GIL is
// released while the engine works, so two Python threads may reach one
// image at once; the lock keeps the engine's per-image state to one caller
// at a time.
//
// A still owns its engine image. A frame of a recording borrows the one
// engine image of its sequence, which the sequence refills for whichever
// frame is asked for; the frame's own settings are applied again each time.
#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "flir_sdk/thermal_image.h"
#include "image_settings.h"
#include "sequence_state.h"

namespace quarn_python {

namespace py = pybind11;

class ImageHandle {
 public:
  ImageHandle(std::unique_ptr<flir_sdk::ThermalImage> image, std::string path)
      : image_(std::move(image)), path_(std::move(path)) {}
  ImageHandle(std::shared_ptr<SequenceState> sequence, size_t index, std::string path)
      : sequence_(std::move(sequence)), index_(index), path_(std::move(path)) {}

  // Runs `work(image)` with the GIL released and the image locked. A closed
  // image raises ValueError, as Python's own closed files do. Python objects
  // are made by the caller after `run` returns, never inside `work`.
  template <typename Work>
  auto run(Work&& work) {
    py::gil_scoped_release released;
    if (sequence_) {
      const std::lock_guard lock(sequence_->mutex);
      if (closed_) throw py::value_error("I/O operation on closed image");
      return work(sequence_->frame(index_, settings));
    }
    const std::lock_guard lock(mutex_);
    if (!image_) throw py::value_error("I/O operation on closed image");
    return work(*image_);
  }

  // Releases the engine's objects (a frame only lets go of its sequence's);
  // later calls do nothing.
  void close() {
    py::gil_scoped_release released;
    if (sequence_) {
      const std::lock_guard lock(sequence_->mutex);
      closed_ = true;
      return;
    }
    const std::lock_guard lock(mutex_);
    image_.reset();
  }

  bool closed() {
    py::gil_scoped_release released;
    if (sequence_) {
      const std::lock_guard lock(sequence_->mutex);
      return closed_ || !sequence_->is_open();
    }
    const std::lock_guard lock(mutex_);
    return !image_;
  }

  const std::string& path() const { return path_; }
  // The frame's index in its recording; nothing for a still.
  std::optional<size_t> frame_index() const { return sequence_ ? std::optional(index_) : std::nullopt; }

  // Read and written only inside `run`.
  ImageSettings settings;
  RenderLook& look() { return sequence_ ? sequence_->look : look_; }
  // Whether the engine image has the look (a refilled frame has lost it).
  bool& look_applied() { return sequence_ ? sequence_->look_applied : look_applied_; }

 private:
  std::mutex mutex_;
  std::unique_ptr<flir_sdk::ThermalImage> image_;
  std::shared_ptr<SequenceState> sequence_;
  size_t index_ = 0;
  bool closed_ = false;
  std::string path_;
  RenderLook look_;
  bool look_applied_ = false;
};

}  // namespace quarn_python
