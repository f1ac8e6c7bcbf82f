/*
 * Opens a thermal file, finds where its frames lie and reads them back by index. The constructor
 * tells a JPEG from an FFF file by its first bytes and stores the first frame itself; for a
 * recording it then hands the frame cursor to a thread running index_rest. That thread and the
 * const methods share the frame list, damage count, end reason and completion flag under mutex_,
 * and indexed_ wakes the waiters as these grow. read goes through location, so it blocks until its
 * frame is indexed, then reads the file without holding the lock.
 */
#include "container/frame_file.h"

#include <fcntl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "format_core/fff_directory.h"
#include "format_core/jpeg_segments.h"
#include "io/file_io.h"

namespace quarn {

FrameFile::FrameFile(const std::filesystem::path& path, size_t frame_limit) : path_(path) {
  uint64_t size = 0;
  file_ = open_regular_file(path, size);
  // The buffer shrinks to the bytes actually read, so a file shorter than an FFF header is still
  // tested by what it has.
  std::vector<uint8_t> start(std::min<uint64_t>(size, kFffHeaderSize));
  start.resize(read_at(file_, 0, start, path_));
  if (looks_like_jpeg(ByteView(start))) {
    // The limit is checked before the JPEG becomes a frame, because read() later sizes its buffer
    // to the whole frame.
    if (size > kMaxRadiometricJpegBytes)
      throw EngineError(ErrorCode::file_read, path_.string() + ": a JPEG of " + std::to_string(size >> 20) +
                                                  " MiB is too large to be a radiometric image");
    jpeg_ = true;
    frames_.push_back({0, size, 0, false});
    complete_ = true;
    return;
  }
  if (!looks_like_fff(ByteView(start)))
    throw EngineError(ErrorCode::not_thermal,
                      path_.string() + ": neither a thermal sequence nor an FFF file");
  // Headers lie a frame apart: read-ahead would fetch the pixels between them.
  ::posix_fadvise(file_.get(), 0, 0, POSIX_FADV_RANDOM);
  // The callback captures this and moves into the thread with the cursor; the class cannot be
  // copied, so the pointer holds while the thread runs.
  FffFrameCursor cursor(
      size, [this](uint64_t offset, std::span<uint8_t> out) { return read_at(file_, offset, out, path_); });
  const std::optional<FffFrameLocation> first = cursor.next();
  if (!first)
    throw EngineError(ErrorCode::corrupt, path_.string() + ": the first frame is damaged or cut off (" +
                                              cursor.stop_reason() + ")");
  // No lock is needed here: the indexing thread does not exist yet.
  frames_.push_back(*first);
  damaged_ = first->damaged ? 1 : 0;
  // A limit of 0 acts like 1, since the first frame is already stored. No thread starts, so
  // completion is set here or the waiting methods would block forever.
  if (frame_limit <= 1) {
    complete_ = true;
    ::posix_fadvise(file_.get(), 0, 0, POSIX_FADV_NORMAL);
    return;
  }
  indexer_ = std::jthread(
      [this, frame_limit](std::stop_token stop, FffFrameCursor rest) {
        index_rest(std::move(stop), std::move(rest), frame_limit);
      },
      std::move(cursor));
}

FrameFile::~FrameFile() = default;

void FrameFile::index_rest(std::stop_token stop, FffFrameCursor cursor, size_t frame_limit) {
  std::string reason;
  try {
    // Counting starts at 1 because the constructor stored frame 0: a limit of 5 lets this loop add
    // at most four more.
    for (size_t found = 1; found < frame_limit && !stop.stop_requested(); ++found) {
      const std::optional<FffFrameLocation> frame = cursor.next();
      if (!frame) break;
      // The lock is taken after the cursor has done its disk reads, so callers asking for known
      // frames are not held up by them.
      const std::lock_guard lock(mutex_);
      frames_.push_back(*frame);
      if (frame->damaged) ++damaged_;
      indexed_.notify_all();
    }
    reason = cursor.stop_reason();
  } catch (const std::exception& error) {
    // The disk failed under the walk: the frames found stay playable.
    reason = error.what();
  }
  ::posix_fadvise(file_.get(), 0, 0, POSIX_FADV_NORMAL);
  // Reason and completion change under one lock, so a waiter that sees complete_ also sees the
  // final reason. This runs after a failure or a stop request too, which releases those still
  // waiting.
  const std::lock_guard lock(mutex_);
  end_reason_ = std::move(reason);
  complete_ = true;
  indexed_.notify_all();
}

size_t FrameFile::frames_indexed(bool* complete) const {
  const std::lock_guard lock(mutex_);
  if (complete != nullptr) *complete = complete_;
  return frames_.size();
}

size_t FrameFile::frame_count() const {
  std::unique_lock lock(mutex_);
  indexed_.wait(lock, [&] { return complete_; });
  return frames_.size();
}

size_t FrameFile::damaged_frames() const {
  std::unique_lock lock(mutex_);
  indexed_.wait(lock, [&] { return complete_; });
  return damaged_;
}

std::string FrameFile::frames_end_early() const {
  std::unique_lock lock(mutex_);
  indexed_.wait(lock, [&] { return complete_; });
  return end_reason_;
}

bool FrameFile::has_frame(size_t index) const {
  std::unique_lock lock(mutex_);
  // With 3 frames indexed, index 2 returns at once, while index 7 waits until an eighth frame
  // arrives or the walk ends.
  indexed_.wait(lock, [&] { return complete_ || index < frames_.size(); });
  return index < frames_.size();
}

FffFrameLocation FrameFile::location(size_t index) const {
  std::unique_lock lock(mutex_);
  indexed_.wait(lock, [&] { return complete_ || index < frames_.size(); });
  if (index >= frames_.size())
    throw EngineError(ErrorCode::out_of_range, "frame " + std::to_string(index) +
                                                   " is past the last frame (the file has " +
                                                   std::to_string(frames_.size()) + " frames)");
  // Returned by value: once the lock is released, the indexing thread may grow the vector and move
  // its elements.
  return frames_[index];
}

ByteView FrameFile::read(size_t index, std::vector<uint8_t>& buffer) const {
  const FffFrameLocation at = location(index);
  if (at.damaged)
    throw EngineError(ErrorCode::corrupt,
                      "the frame is damaged (its record directory or records cannot be read)");
  // A frame with 1000 bytes on file and 24 missing gives a 1024-byte buffer: the first 1000 are
  // read, the last 24 zeroed.
  buffer.resize(at.length + at.missing_padding);
  const size_t got = read_at(file_, at.offset, std::span(buffer).first(at.length), path_);
  if (got < at.length)
    throw EngineError(ErrorCode::file_read, path_.string() + ": the file was cut short after it was opened");
  // A reused buffer can still hold bytes of an earlier frame here, so the padding is written
  // explicitly.
  std::fill(buffer.begin() + static_cast<ptrdiff_t>(at.length), buffer.end(), uint8_t{0});
  return ByteView(buffer);
}

}  // namespace quarn
