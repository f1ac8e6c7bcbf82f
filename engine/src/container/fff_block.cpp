/*
 * Finds records by a linear scan in directory order; the pointer returned points into the records
 * vector, so adding or removing records can invalidate it.
 */
#include "container/fff_block.h"

#include <algorithm>

namespace quarn {

const FffRecord* FffBlock::find(uint16_t type) const noexcept {
  const auto it =
      std::find_if(records.begin(), records.end(), [type](const FffRecord& r) { return r.type == type; });
  return it == records.end() ? nullptr : &*it;
}

FffRecord* FffBlock::find(uint16_t type) noexcept {
  const auto it =
      std::find_if(records.begin(), records.end(), [type](const FffRecord& r) { return r.type == type; });
  return it == records.end() ? nullptr : &*it;
}

}  // namespace quarn
