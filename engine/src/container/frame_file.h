// A thermal file on disk as frames, read with pread and never through a
// mapping: a file cut short while open is then an error for the bytes it
// lost, not a SIGBUS, and only what is asked for is read. A radiometric JPEG
// is one frame, the whole file; an FFF file (.fff, .seq, .csq) is indexed
// from its frame headers (format_core/fff_frame_walk.h).
//
// Opening finds the first frame only; the rest of a recording is indexed on
// a thread of the file's own, so the first frame of gigabytes is shown at
// once and the count follows (a cold walk over the headers of a 2 GB
// recording takes about half a second). Callers asking for a frame not yet
// indexed wait for it alone; only the count and what depends on all frames
// wait for the whole index.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "format_core/byte_view.h"
#include "format_core/fff_frame_walk.h"
#include "rules/file_descriptor.h"

namespace quarn {

class FrameFile {
 public:
  // Indexes at most `frame_limit` frames (1 for a still). Throws EngineError:
  // the errors of open_regular_file, ErrorCode::not_thermal for a file that
  // is neither FFF nor JPEG, ErrorCode::corrupt when not even the first frame
  // is complete, ErrorCode::file_read for a JPEG too large to be radiometric.
  explicit FrameFile(const std::filesystem::path& path,
                     size_t frame_limit = std::numeric_limits<size_t>::max());
  // Stops the indexing thread between two frames.
  ~FrameFile();
  FrameFile(const FrameFile&) = delete;
  FrameFile& operator=(const FrameFile&) = delete;

  bool is_jpeg() const noexcept { return jpeg_; }

  // Frames indexed so far, without waiting; `complete` tells whether that
  // is all of them.
  size_t frames_indexed(bool* complete = nullptr) const;
  // These wait until the index is complete.
  size_t frame_count() const;
  size_t damaged_frames() const;
  // Why the frames end before the file does; empty when they do not.
  std::string frames_end_early() const;

  // Waits until frame `index` is indexed or the index is complete; true when
  // the file has that frame.
  bool has_frame(size_t index) const;
  // Throws EngineError(ErrorCode::out_of_range) when there is no such frame.
  FffFrameLocation location(size_t index) const;

  // Reads frame `index`'s bytes into `buffer`, with the zero padding restored
  // that the file lacks. Safe on any thread. Throws EngineError:
  // ErrorCode::out_of_range past the last frame, ErrorCode::corrupt for a
  // damaged frame, ErrorCode::file_read when the file no longer holds the
  // bytes.
  ByteView read(size_t index, std::vector<uint8_t>& buffer) const;

 private:
  void index_rest(std::stop_token stop, FffFrameCursor cursor, size_t frame_limit);

  std::filesystem::path path_;
  rules::FileDescriptor file_;
  bool jpeg_ = false;

  mutable std::mutex mutex_;
  mutable std::condition_variable_any indexed_;
  std::vector<FffFrameLocation> frames_;
  size_t damaged_ = 0;
  std::string end_reason_;
  bool complete_ = false;
  // Declared last: stopped and joined before the index it fills goes.
  std::jthread indexer_;
};

}  // namespace quarn
