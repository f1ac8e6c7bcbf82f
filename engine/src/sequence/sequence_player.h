// Plays a recording (.seq: FFF frames with uncompressed counts; .csq: FFF
// frames with JPEG-LS counts; any FFF file or radiometric JPEG as one frame).
//
// The file is never read whole: it is indexed from the frames' headers and
// directories (container/frame_file.h), the first frame on open and the rest
// in the background, so the first frame plays at once; the frame count, the
// last frame and the rate wait for the index. A damaged frame in the middle is an error when asked for;
// the frames after it still play. Frames are decoded on demand into one image object
// that the player owns and hands out again and again: the handle stays the
// same, its content is the frame last asked for (with that frame's own camera
// information, time and parameters; the unit and view settings chosen on it
// stay). A frame that fails to decode is an error for that frame only; the
// image then keeps the frame it held.
//
// A frame's bytes are read with pread into a buffer the player reuses: on a
// virtual machine, copying out of freshly touched mapped pages ran at a tenth
// of pread's speed (the page faults), which halved the rate of uncompressed
// frames. A file cut short while open is then an error for the frames it
// lost, not a SIGBUS; a radiometric JPEG is read the same way.
//
// Decoding ahead: after handing out a frame, the player decodes the next one
// in the direction of the last move (at either end, the one before it) on a
// worker thread of its own, into a second set of buffers, while the caller
// renders the frame it got. A step then costs the swap of buffers instead of
// a JPEG-LS decode. The worker reads the file into its own buffers and
// decodes there; it never touches the image.
//
// Used by one thread at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "container/frame_file.h"
#include "core/image_data.h"
#include "image/thermal_image.h"

namespace quarn {

class SequencePlayer {
 public:
  // Throws EngineError as FrameFile does: the file's errors,
  // ErrorCode::not_thermal for a file that is neither FFF nor radiometric
  // JPEG, ErrorCode::corrupt when not even the first frame is complete.
  // `image` is the object the frames are decoded into (the C interface
  // passes its own handle object).
  explicit SequencePlayer(const std::filesystem::path& path,
                          std::unique_ptr<ThermalImage> image = std::make_unique<ThermalImage>());
  ~SequencePlayer();
  SequencePlayer(const SequencePlayer&) = delete;
  SequencePlayer& operator=(const SequencePlayer&) = delete;

  // These wait until the index is complete.
  size_t frame_count() const { return file_.frame_count(); }
  size_t damaged_frames() const { return file_.damaged_frames(); }
  // One line per damaged frame ("frame N of M is damaged (…)"), and why the
  // frames end before the file does.
  std::vector<std::string> index_warnings() const;
  // Frames indexed so far, without waiting (FrameFile::frames_indexed).
  size_t frames_indexed(bool* complete = nullptr) const { return file_.frames_indexed(complete); }

  // The frame decoded into the player's image. Throws EngineError:
  // ErrorCode::out_of_range past the last frame, the decoder's errors for a
  // damaged frame.
  ThermalImage& frame(size_t index);
  ThermalImage& current_frame() { return frame(selected_); }

  size_t selected_index() const noexcept { return selected_; }
  // Throws EngineError(ErrorCode::out_of_range) past the last frame.
  void select(size_t index);
  void first() noexcept { selected_ = 0; }
  void last() { selected_ = frame_count() - 1; }
  // False, leaving the selection, when there is no next (previous) frame.
  bool next();
  bool previous() noexcept;

  // Frames per second: from the first and last frames' time stamps when they
  // differ, else the camera's frame rate, else kDefaultRate. Found when
  // first asked for (it waits for the index), unless set before.
  double playback_rate() const;
  // Throws EngineError(ErrorCode::invalid_argument) unless fps is finite and > 0.
  void set_playback_rate(double fps);

  static constexpr double kDefaultRate = 30.0;

 private:
  // Reads the frame's bytes into `buffer`, with the zero padding restored
  // that the file lacks. Safe on any thread. Throws
  // EngineError(ErrorCode::file_read) when the file no longer holds them.
  ByteView read_frame(size_t index, std::vector<uint8_t>& buffer) const;
  double rate_from_frames() const;
  // Decodes frame `index` into scratch_, from the frame decoded ahead when it
  // is that one.
  void decode_into_scratch(size_t index);
  void decode_ahead(size_t after);
  void wait_for_ahead() noexcept;

  FrameFile file_;
  size_t selected_ = 0;
  mutable std::optional<double> rate_;
  std::unique_ptr<ThermalImage> image_;
  std::optional<size_t> decoded_;      // the frame the image holds
  DecodedFile scratch_;                // buffers for the next frame
  std::vector<uint8_t> frame_buffer_;  // its bytes as read from the file

  // The frame being decoded ahead, and its buffers (the worker's alone until
  // its future is ready). Declared last, so the worker is waited for before
  // the file it reads is closed.
  static constexpr std::chrono::microseconds kWorthDecodingAhead{1000};
  std::chrono::steady_clock::duration decode_time_{};  // of the frame last decoded
  std::optional<size_t> ahead_index_;
  DecodedFile ahead_;
  std::vector<uint8_t> ahead_buffer_;
  std::chrono::steady_clock::duration ahead_time_{};
  std::future<void> ahead_job_;
};

}  // namespace quarn
