// Writes an FFF block: the 64-byte header, the record directory and the
// records, each record's bytes exactly as given.
#pragma once

#include <cstdint>
#include <vector>

#include "container/fff_block.h"

namespace quarn {

// Layout as cameras write it: the directory right after the header with at
// least `directory_slots` entries, records after it in directory order, a
// CRC-32 of every record in its entry and 0 in the header checksum.
std::vector<uint8_t> write_fff_block(const FffBlock& block);

}  // namespace quarn
