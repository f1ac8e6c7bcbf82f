// Opening a file's bytes as a thermal image: the shared thermal-file test
// (rules/thermal_file.h) picks the reader; what it refuses ends in one error
// that says what the file is instead.
#pragma once

#include <cstdint>
#include <span>

#include "core/image_data.h"
#include "format_core/byte_view.h"

namespace quarn {

// Radiometric JPEG (FLIR APP1 segments), plain FFF file, or the first frame
// of a .seq/.csq sequence (concatenated FFF blocks; only the first block is
// read, so a recording of any length opens as fast as one frame). The bytes
// are not kept beyond the call, except a radiometric JPEG's (its EXIF goes
// back into a save). Throws EngineError: ErrorCode::not_thermal for other files
// (plain JPEG, PNG, text...), ErrorCode::corrupt for damaged or truncated ones,
// ErrorCode::unsupported for encodings the engine does not decode.
ImageData load_image(std::span<const uint8_t> file);

// One FFF block (a .fff file or one frame of a sequence) into `file`'s FFF
// records, camera information and raw counts, reusing their buffers. Throws
// as load_image; `file` is undefined after a throw.
void decode_fff_into(ByteView block, DecodedFile& file);

}  // namespace quarn
