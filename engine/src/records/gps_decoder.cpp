#include <cmath>

#include "base/engine_error.h"
#include "records/small_record_decoders.h"

namespace quarn {

namespace {

constexpr uint64_t kGpsMinimumSize = 0x24;
constexpr uint64_t kDopOffset = 0x40;
constexpr uint64_t kMapDatumOffset = 0x58;
constexpr uint64_t kMapDatumSize = 16;

// Positions are stored signed by some cameras and as magnitudes with the
// hemisphere letter by others.
double signed_degrees(double value, char ref, char negative_ref) {
  if (!std::isfinite(value)) return 0.0;
  return (ref == negative_ref && value > 0.0) ? -value : value;
}

GpsInfo read_gps(ByteView record) {
  // Always little-endian, unless the valid flag only makes sense swapped.
  record = record.with_order(ByteOrder::little);
  if (record.u32_at(0) >= 0x01000000) record = record.with_order(ByteOrder::big);
  GpsInfo gps;
  // Only the stored code 1 means valid. The .csq sample stores 2 with a
  // plausible position, but the code's meaning is unknown, so it is not
  // vouched for (GDAL accepts only 1, as here).
  gps.valid = record.u32_at(0) == 1;
  gps.latitude_ref = static_cast<char>(record.u8_at(0x08));
  gps.longitude_ref = static_cast<char>(record.u8_at(0x0A));
  gps.latitude = signed_degrees(record.f64_at(0x10), gps.latitude_ref, 'S');
  gps.longitude = signed_degrees(record.f64_at(0x18), gps.longitude_ref, 'W');
  gps.altitude = record.f32_at(0x20);
  if (record.contains(kDopOffset, 4)) gps.dop = record.f32_at(kDopOffset);
  if (record.contains(0x24, 4)) gps.time_stamp = record.u32_at(0x24);
  if (record.contains(kMapDatumOffset, kMapDatumSize))
    gps.map_datum = record.text_at(kMapDatumOffset, kMapDatumSize);
  if (gps.latitude_ref != 'N' && gps.latitude_ref != 'S') gps.latitude_ref = gps.latitude < 0 ? 'S' : 'N';
  if (gps.longitude_ref != 'E' && gps.longitude_ref != 'W') gps.longitude_ref = gps.longitude < 0 ? 'W' : 'E';
  return gps;
}

}  // namespace

std::optional<GpsInfo> decode_gps(ByteView record) noexcept {
  if (record.size() < kGpsMinimumSize) return std::nullopt;
  try {
    return read_gps(record);
  } catch (const EngineError&) {
    return std::nullopt;
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

}  // namespace quarn
