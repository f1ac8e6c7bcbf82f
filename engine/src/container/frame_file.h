// A thermal file on disk as frames, read with pread and never through a
// mapping: a file cut short while open is then an error for the bytes it
// lost, not a SIGBUS, and only what is asked for is read. A radiometric JPEG
// is one frame, the whole file; an FFF file (.fff, .seq, .csq) is indexed
// from its frame headers (format_core/fff_frame_walk.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "format_core/byte_view.h"
#include "format_core/fff_frame_walk.h"
#include "io/file_descriptor.h"

namespace quarn {

class FrameFile {
 public:
  // Indexes at most `frame_limit` frames (1 for a still). Throws EngineError:
  // the errors of open_regular_file, ErrorCode::not_thermal for a file that
  // is neither FFF nor JPEG, ErrorCode::corrupt when not even the first frame
  // is complete, ErrorCode::file_read for a JPEG too large to be radiometric.
  explicit FrameFile(const std::filesystem::path& path,
                     size_t frame_limit = std::numeric_limits<size_t>::max());

  bool is_jpeg() const noexcept { return jpeg_; }
  const std::vector<FffFrameLocation>& frames() const noexcept { return frames_; }
  size_t damaged_frames() const noexcept { return damaged_; }

  // Reads frame `index`'s bytes into `buffer`, with the zero padding restored
  // that the file lacks. Safe on any thread. Throws EngineError:
  // ErrorCode::corrupt for a damaged frame, ErrorCode::file_read when the
  // file no longer holds the bytes.
  ByteView read(size_t index, std::vector<uint8_t>& buffer) const;

 private:
  std::filesystem::path path_;
  FileDescriptor file_;
  std::vector<FffFrameLocation> frames_;
  size_t damaged_ = 0;
  bool jpeg_ = false;
};

}  // namespace quarn
