// Byte order of a record that starts with a small u16 marker (bytes per
// pixel 2 or 3, version 1): read little-endian, a value of 0x100 or more
// means the record is big-endian.
#pragma once

#include "format_core/byte_view.h"

namespace quarn {

inline ByteView with_marker_order(ByteView record, uint64_t marker_offset = 0) {
  const bool swapped = record.with_order(ByteOrder::little).u16_at(marker_offset) >= 0x100;
  return record.with_order(swapped ? ByteOrder::big : ByteOrder::little);
}

}  // namespace quarn
