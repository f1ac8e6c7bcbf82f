// How many FFF frames a file holds, found cheaply from the frame headers and
// directories alone (no record is decoded): 1 for a radiometric JPEG or a
// single .fff, the number of chained FFF blocks for a .seq/.csq recording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fff_parser {

// Frames at the start of `file_bytes` (a whole file): a JPEG counts as one;
// an FFF file counts each complete block (every record it lists inside the
// file, or lacking only zero padding after a JPEG-LS raw stream's end marker,
// as the last frame of some .csq files does) that follows the previous one's end, where a block ends at its
// header's total-length field when that is plausible, else at the farthest
// end of its directory and records. Damage or a cut-off block ends the walk
// (the frames before it count). 0 for anything else. Never throws.
std::size_t count_fff_frames(std::span<const std::uint8_t> file_bytes) noexcept;

// Length of the FFF block at the start of `bytes` as count_fff_frames finds
// it (it may promise padding past the end), or 0 when it is damaged or cut
// off. Never throws.
std::uint64_t fff_block_size(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace fff_parser
