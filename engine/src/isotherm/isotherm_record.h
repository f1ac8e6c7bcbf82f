// Codec of the isotherm record, an FFF record type of this engine's own that
// holds an image's isotherms (layout: docs/isotherm-record.md). Cameras write
// no such record and other readers skip record types they do not know.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "isotherm/isotherm_collection.h"

namespace quarn::isotherm {

// Directory fields of the record: "QI", kept clear of the camera's types.
inline constexpr uint16_t kIsothermRecordType = 0x5149;
inline constexpr uint32_t kIsothermRecordVersion = 1;

// The isotherms in collection order; derived temperatures are not stored.
std::vector<uint8_t> encode_isotherm_record(const Collection& collection);

// The stored isotherms, completed. A record that is not ours or of another
// layout version gives none; entries cut short end the list; an entry whose
// type or fill this engine cannot take is skipped.
std::vector<Isotherm> decode_isotherm_record(std::span<const uint8_t> record);

}  // namespace quarn::isotherm
