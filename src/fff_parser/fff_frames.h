// How many FFF frames a file holds, found cheaply from the frame headers and
// directories alone (no record is decoded): 1 for a radiometric JPEG or a
// single .fff, the number of chained FFF blocks for a .seq/.csq recording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fff_parser {

// Frames at the start of `file_bytes` (a whole file): a JPEG counts as one;
// an FFF file counts each block that follows the previous one's end, where a
// block ends at its header's total-length field when that is plausible, else
// at the farthest end of its directory and records. Damage ends the walk (the
// frames before it count). 0 for anything else. Never throws.
std::size_t count_fff_frames(std::span<const std::uint8_t> file_bytes) noexcept;

}  // namespace fff_parser
