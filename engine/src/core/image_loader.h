// Opening a file's bytes as a thermal image: sniff the container, then try
// the readers in a fixed order, ending in one "not thermal" error.
#pragma once

#include <cstdint>
#include <vector>

#include "core/image_data.h"

namespace quarn {

// Radiometric JPEG (FLIR APP1 segments), plain FFF file, or the first frame
// of a .seq/.csq sequence (concatenated FFF blocks). Throws EngineError:
// ACS_ERR_NOT_THERMAL for other files (plain JPEG, PNG, text...),
// ACS_ERR_CORRUPT for damaged or truncated ones, ACS_ERR_UNSUPPORTED for
// encodings the engine does not decode.
ImageData load_image(std::vector<uint8_t> file);

}  // namespace quarn
