// Where the frames of an FFF file lie (.fff: one block; .seq and .csq: blocks
// one after another, with no index of their own), found from each block's
// header and record directory alone, read piece by piece through the
// caller's reader. Never by searching for the FFF magic, which pixel data may
// contain. The walk is the one rule of every reader: the engine's player and
// still opener, and the access layer's frame count.
//
// What a block may claim is checked against the file before a byte of its
// records is read: a hostile or sparse file must not cost more than what it
// holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarn {

struct FffFrameLocation {
  uint64_t offset = 0;
  uint64_t length = 0;  // never past the end of the file
  // Zero padding after the raw stream's end that the file lacks (the last
  // frame of some .csq recordings); the frame is read with it restored.
  uint64_t missing_padding = 0;
  // Its directory or records cannot be read, but its header's length led to
  // the next frame's header: an error when asked for, not the end.
  bool damaged = false;
};

struct FffFrameWalk {
  std::vector<FffFrameLocation> frames;
  size_t damaged = 0;  // frames marked damaged
  // Why the walk ended before the end of the file (the block there is cut
  // off or damaged); empty when it reached the end or the limit.
  std::string stop_reason;
};

// Reads up to out.size() bytes at `offset` into `out`; returns how many it
// read (fewer only at the end of the file). May throw: a failed read is the
// disk's failure, not the frame's, and ends the walk with that error.
using FffReadAt = std::function<size_t(uint64_t offset, std::span<uint8_t> out)>;

// Finds the frames one after another from the start of a file of
// `file_size` bytes, by the rule of walk_fff_frames: a caller that wants the
// first frame at once and the rest later (a player indexing in the
// background) keeps the cursor between calls. Movable, not copyable.
class FffFrameCursor {
 public:
  FffFrameCursor(uint64_t file_size, FffReadAt read);
  ~FffFrameCursor();
  FffFrameCursor(FffFrameCursor&&) noexcept;
  FffFrameCursor& operator=(FffFrameCursor&&) = delete;

  // The next frame, or nothing once the walk has ended. Throws what the
  // reader throws.
  std::optional<FffFrameLocation> next();
  // Why the walk ended before the end of the file (as FffFrameWalk's).
  const std::string& stop_reason() const noexcept { return stop_reason_; }

 private:
  class Walker;
  uint64_t file_size_;
  std::unique_ptr<Walker> walker_;
  uint64_t offset_ = 0;
  bool ended_ = false;
  std::string stop_reason_;
  std::vector<uint8_t> header_bytes_;
  std::vector<uint8_t> next_bytes_;
};

// Walks from the start of a file of `file_size` bytes. A block counts when
// its header and directory are readable, every record it lists lies inside
// the file at a plausible length (or all the file lacks is zero padding
// after the end marker of a JPEG-LS raw stream), and its records do not
// leave gaps the size of a sparse file. Its length is the header's
// total-length field when another block starts there (or the file ends
// there), else the extent of its directory and records. A block that fails
// these checks is marked damaged when its total-length field leads to the
// header of another block; otherwise the walk ends there (a frame cut by a
// crash while recording): the frames before it are the complete ones.
// Stops after `limit` frames.
FffFrameWalk walk_fff_frames(uint64_t file_size, const FffReadAt& read,
                             size_t limit = std::numeric_limits<size_t>::max());

// The same over bytes in memory.
FffFrameWalk walk_fff_frames(std::span<const uint8_t> file,
                             size_t limit = std::numeric_limits<size_t>::max());

// The largest record of `type` a real file holds, with room to spare: raw
// counts and the visual photo at most 64 MiB, any other record 16 MiB.
uint64_t max_fff_record_length(uint16_t type) noexcept;

// Radiometric JPEGs hold at most 255 FLIR segments of 64 KiB and a photo; a
// larger file is refused before it is read.
inline constexpr uint64_t kMaxRadiometricJpegBytes = 256ull << 20;

}  // namespace quarn
