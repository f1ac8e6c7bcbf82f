// Where the frames of a recording lie. A .seq or .csq file is FFF blocks one
// after another with no index of its own; the index is built by walking from
// block to block through each block's header and record directory (never by
// searching for the FFF magic, which pixel data may contain). Only headers
// and directories are touched, so indexing a multi-gigabyte file reads a few
// kilobytes per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "format_core/byte_view.h"

namespace quarn {

struct FrameLocation {
  uint64_t offset = 0;
  uint64_t length = 0;  // never past the end of the file
  // Zero padding after the raw stream's end that the file lacks (the last
  // frame of some recordings); the frame is read with it restored.
  uint64_t missing_padding = 0;
};

// Walks the blocks from the start of `file`. A block counts when its header
// and directory are readable and every record it lists lies inside the file,
// or when all the file lacks is zero padding after the end marker of a
// JPEG-LS raw stream (the last frame of some .csq recordings). Its length is
// the header's total-length field when plausible, else the extent of its
// records, cut at the end of the file. The walk stops at the first block
// that is missing, damaged or cut off (a frame cut by a crash while
// recording): the frames before it are the complete ones.
std::vector<FrameLocation> index_fff_frames(ByteView file);

// Reads up to out.size() bytes at `offset` into `out`; returns how many it
// read (fewer only at the end of the file). Throws EngineError on failure.
using ReadAt = std::function<size_t(uint64_t offset, std::span<uint8_t> out)>;

// The same walk with each header and directory read through `read` instead
// of from `file`'s bytes: touching a mapping costs a page fault per frame,
// which dominates opening a recording of thousands of frames. `file` is
// still read where a cut-off last frame needs its end checked.
std::vector<FrameLocation> index_fff_frames(ByteView file, const ReadAt& read);

}  // namespace quarn
