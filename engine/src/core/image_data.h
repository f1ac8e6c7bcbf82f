// Radiometric content of one image (filled by the file readers).
#pragma once

namespace quarn {

struct ImageData {};

}  // namespace quarn
