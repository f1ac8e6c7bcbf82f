/*
 * Reads the alignment record as sixteen little-endian bytes, whatever order the view came with,
 * and returns nothing when the record is shorter or a read throws.
 */
#include "base/engine_error.h"
#include "records/small_record_decoders.h"

namespace quarn {

std::optional<PipAlignment> decode_pip(ByteView record) noexcept {
  // The last field takes two bytes at 0x0E, which makes 0x10 the least usable size.
  constexpr uint64_t kPipSize = 0x10;
  if (record.size() < kPipSize) return std::nullopt;
  try {
    record = record.with_order(ByteOrder::little);
    PipAlignment pip;
    pip.real_to_ir = record.f32_at(0x00);
    pip.offset_x = record.i16_at(0x04);
    pip.offset_y = record.i16_at(0x06);
    pip.pip_x1 = record.i16_at(0x08);
    pip.pip_x2 = record.i16_at(0x0A);
    pip.pip_y1 = record.i16_at(0x0C);
    pip.pip_y2 = record.i16_at(0x0E);
    return pip;
  } catch (const EngineError&) {
    return std::nullopt;
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

}  // namespace quarn
