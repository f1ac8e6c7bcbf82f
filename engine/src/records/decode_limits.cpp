/*
 * Returns silently when the claimed size is plausible for the stored bytes and throws otherwise,
 * so callers must call it before allocating.
 */
#include "records/decode_limits.h"

#include "base/engine_error.h"
#include "format_core/byte_view.h"

namespace quarn {

void require_plausible_expansion(uint64_t encoded_bytes, uint64_t decoded_bytes, const std::string& what,
                                 const std::string& holds) {
  // The limit itself still passes: 10 stored bytes allow 11000 decoded bytes, and 11001 throws.
  if (decoded_bytes <= checked_byte_count(encoded_bytes, kMaxExpansion)) return;
  throw EngineError(ErrorCode::corrupt, what + " of " + std::to_string(encoded_bytes) +
                                            " bytes is too small for " + holds + " (data expands at most " +
                                            std::to_string(kMaxExpansion) +
                                            " times): the header is forged or the data cut off");
}

}  // namespace quarn
