#include "records/camera_info_decoder.h"

#include <cmath>
#include <string>

#include "core/engine_error.h"
#include "records/record_order.h"

namespace quarn {

namespace {

// Everything up to the Planck R2 at 0x30C must be there.
constexpr uint64_t kMinimumSize = 0x310;

// A field that may be missing from a short record.
class OptionalFields {
 public:
  explicit OptionalFields(ByteView record) : record_(record) {}
  template <typename T>
  void read(uint64_t offset, T& field, T (ByteView::*reader)(uint64_t) const) const {
    if (record_.contains(offset, sizeof(T))) field = (record_.*reader)(offset);
  }
  void text(uint64_t offset, uint64_t size, std::string& field) const {
    if (record_.contains(offset, size)) field = record_.text_at(offset, size);
  }

 private:
  ByteView record_;
};

double finite_or(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

CameraInfo decode_camera_info(ByteView record) {
  if (record.size() < kMinimumSize) {
    throw EngineError(ACS_ERR_CORRUPT,
                      "camera-info record too short (" + std::to_string(record.size()) + " bytes)");
  }
  record = with_marker_order(record);
  CameraInfo info;
  info.width = record.u16_at(0x02);
  info.height = record.u16_at(0x04);

  ObjectParameters& p = info.parameters;
  p.emissivity = record.f32_at(0x20);
  p.distance_m = record.f32_at(0x24);
  p.reflected_k = record.f32_at(0x28);
  p.atmospheric_k = record.f32_at(0x2C);
  p.window_k = record.f32_at(0x30);
  p.window_transmission = record.f32_at(0x34);
  p.relative_humidity = record.f32_at(0x3C);
  // Some writers store percent; a fraction never exceeds 1.
  if (p.relative_humidity > 2.0) p.relative_humidity /= 100.0;

  PlanckConstants& planck = info.calibration.planck;
  planck.r1 = record.f32_at(0x58);
  planck.b = record.f32_at(0x5C);
  planck.f = record.f32_at(0x60);
  planck.o = record.i32_at(0x308);
  planck.r2 = record.f32_at(0x30C);
  AtmosphericConstants& atmosphere = info.calibration.atmosphere;
  atmosphere.alpha1 = finite_or(record.f32_at(0x70), 0.0);
  atmosphere.alpha2 = finite_or(record.f32_at(0x74), 0.0);
  atmosphere.beta1 = finite_or(record.f32_at(0x78), 0.0);
  atmosphere.beta2 = finite_or(record.f32_at(0x7C), 0.0);
  atmosphere.x = finite_or(record.f32_at(0x80), 1.0);

  info.range_max_k = record.f32_at(0x90);
  info.range_min_k = record.f32_at(0x94);
  info.clip_max_k = record.f32_at(0x98);
  info.clip_min_k = record.f32_at(0x9C);
  info.model = record.text_at(0xD4, 32);
  info.part_number = record.text_at(0xF4, 16);
  info.serial_number = record.text_at(0x104, 16);
  info.software = record.text_at(0x114, 16);
  info.lens_model = record.text_at(0x170, 32);
  info.lens_part_number = record.text_at(0x190, 16);
  info.lens_serial_number = record.text_at(0x1A0, 16);
  info.field_of_view_deg = record.f32_at(0x1B4);
  info.filter_model = record.text_at(0x1EC, 16);
  info.filter_part_number = record.text_at(0x1FC, 32);
  info.filter_serial_number = record.text_at(0x21C, 32);

  const OptionalFields optional(record);
  optional.read(0x310, info.raw_value_range_min, &ByteView::u16_at);
  optional.read(0x312, info.raw_value_range_max, &ByteView::u16_at);
  optional.read(0x338, info.display_level, &ByteView::u16_at);
  optional.read(0x33C, info.display_span, &ByteView::u16_at);
  optional.read(0x384, info.capture_time_utc, &ByteView::u32_at);
  uint32_t sub_second = 0;
  optional.read(0x388, sub_second, &ByteView::u32_at);
  info.capture_milliseconds = static_cast<uint16_t>(sub_second & 0xFFFF);
  optional.read(0x38C, info.time_zone_minutes_west, &ByteView::i16_at);
  float focus_distance = 0.0f;
  optional.read(0x45C, focus_distance, &ByteView::f32_at);
  info.focus_distance_m = finite_or(focus_distance, 0.0);
  optional.read(0x464, info.frame_rate, &ByteView::u16_at);
  return info;
}

}  // namespace quarn
