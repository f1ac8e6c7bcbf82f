// An FFF block as read from a file: header fields and the list of records in
// directory order, each record's bytes kept exactly as stored. The saving code
// writes this list back, replacing only the records it re-encodes; records the
// engine does not understand survive byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format_core/fff_directory.h"

namespace quarn {

// One used directory entry and the bytes it points at.
struct FffRecord {
  uint16_t type = 0;
  uint16_t subtype = 0;
  uint32_t version = 0;
  uint32_t index_id = 0;
  uint32_t parent = 0;
  uint32_t object_number = 0;
  uint32_t checksum = 0;       // as stored (CRC-32 of the bytes, or 0)
  std::vector<uint8_t> bytes;  // the record, offset/length from the directory
};

struct FffBlock {
  std::string creator;  // header bytes 4..19, cut at the first NUL
  uint32_t format_version = 100;
  bool big_endian_header = true;  // byte order of header and directory
  uint32_t directory_slots = 0;   // entries reserved, including free ones
  uint32_t next_index_id = 0;
  std::vector<FffRecord> records;  // used entries in directory order
  // Damage found while reading that did not stop it (failed CRC-32 checks,
  // container/fff_checksums.h); one sentence each. Not written back.
  std::vector<std::string> warnings;

  // First record of the type, or nullptr.
  const FffRecord* find(uint16_t type) const noexcept;
  FffRecord* find(uint16_t type) noexcept;
};

}  // namespace quarn
