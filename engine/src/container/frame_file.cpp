#include "container/frame_file.h"

#include <fcntl.h>

#include <algorithm>
#include <string>

#include "base/engine_error.h"
#include "format_core/fff_directory.h"
#include "format_core/jpeg_segments.h"
#include "io/file_io.h"

namespace quarn {

FrameFile::FrameFile(const std::filesystem::path& path, size_t frame_limit) : path_(path) {
  uint64_t size = 0;
  file_ = open_regular_file(path, size);
  std::vector<uint8_t> start(std::min<uint64_t>(size, kFffHeaderSize));
  start.resize(read_at(file_, 0, start, path_));
  if (looks_like_jpeg(ByteView(start))) {
    if (size > kMaxRadiometricJpegBytes)
      throw EngineError(ErrorCode::file_read, path_.string() + ": a JPEG of " + std::to_string(size >> 20) +
                                                  " MiB is too large to be a radiometric image");
    jpeg_ = true;
    frames_.push_back({0, size, 0, false});
    return;
  }
  if (!looks_like_fff(ByteView(start)))
    throw EngineError(ErrorCode::not_thermal,
                      path_.string() + ": neither a thermal sequence nor an FFF file");
  // Headers lie a frame apart: read-ahead would fetch the pixels between them.
  ::posix_fadvise(file_.get(), 0, 0, POSIX_FADV_RANDOM);
  FffFrameWalk walk = walk_fff_frames(
      size, [&](uint64_t offset, std::span<uint8_t> out) { return read_at(file_, offset, out, path_); },
      frame_limit);
  ::posix_fadvise(file_.get(), 0, 0, POSIX_FADV_NORMAL);
  if (walk.frames.empty())
    throw EngineError(ErrorCode::corrupt,
                      path_.string() + ": the first frame is damaged or cut off (" + walk.stop_reason + ")");
  frames_ = std::move(walk.frames);
  damaged_ = walk.damaged;
}

ByteView FrameFile::read(size_t index, std::vector<uint8_t>& buffer) const {
  const FffFrameLocation& at = frames_.at(index);
  if (at.damaged)
    throw EngineError(ErrorCode::corrupt,
                      "the frame is damaged (its record directory or records cannot be read)");
  buffer.resize(at.length + at.missing_padding);
  const size_t got = read_at(file_, at.offset, std::span(buffer).first(at.length), path_);
  if (got < at.length)
    throw EngineError(ErrorCode::file_read, path_.string() + ": the file was cut short after it was opened");
  std::fill(buffer.begin() + static_cast<ptrdiff_t>(at.length), buffer.end(), uint8_t{0});
  return ByteView(buffer);
}

}  // namespace quarn
