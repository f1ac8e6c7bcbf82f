// The camera-info record's layout (FFF type 0x20), written down once and used
// by both the decoder and the writer: each function calls the visitor with
// every field's offset, stored type and the member it maps to. A reading
// visitor takes `CameraInfo&`, a writing one `const CameraInfo&`.
//
// Stored types: u16, i16, u32, i32 and f32 numbers, and NUL-padded text of a
// fixed size. Fields from 0x310 on are missing from short records.
#pragma once

#include <cstdint>

#include "records/camera_info.h"

namespace quarn::camera_info_layout {

// Everything before the first field that short records leave out.
inline constexpr uint64_t kMinimumSize = 0x310;
// The size of a record the engine builds.
inline constexpr uint64_t kFullSize = 2476;

template <class Parameters, class Visitor>
void object_parameter_fields(Parameters& p, Visitor& v) {
  v.f32(0x20, p.emissivity);
  v.f32(0x24, p.distance_m);
  v.f32(0x28, p.reflected_k);
  v.f32(0x2C, p.atmospheric_k);
  v.f32(0x30, p.window_k);
  v.f32(0x34, p.window_transmission);
  v.f32(0x3C, p.relative_humidity);
}

// Raw counts of the stored colour scale.
template <class Count, class Visitor>
void display_scale_fields(Count& level, Count& span, Visitor& v) {
  v.u16(0x338, level);
  v.u16(0x33C, span);
}

// Whole frames per second the camera took (0: not stated).
template <class Rate, class Visitor>
void frame_rate_field(Rate& rate, Visitor& v) {
  v.u16(0x464, rate);
}
inline constexpr uint64_t kFrameRateEnd = 0x466;

template <class Info, class Visitor>
void camera_info_fields(Info& info, Visitor& v) {
  v.u16(0x02, info.width);
  v.u16(0x04, info.height);
  object_parameter_fields(info.parameters, v);

  auto& planck = info.calibration.planck;
  v.f32(0x58, planck.r1);
  v.f32(0x5C, planck.b);
  v.f32(0x60, planck.f);
  v.i32(0x308, planck.o);
  v.f32(0x30C, planck.r2);
  auto& atmosphere = info.calibration.atmosphere;
  v.f32(0x70, atmosphere.alpha1);
  v.f32(0x74, atmosphere.alpha2);
  v.f32(0x78, atmosphere.beta1);
  v.f32(0x7C, atmosphere.beta2);
  v.f32(0x80, atmosphere.x);

  v.f32(0x90, info.range_max_k);
  v.f32(0x94, info.range_min_k);
  v.f32(0x98, info.clip_max_k);
  v.f32(0x9C, info.clip_min_k);
  v.text(0xD4, 32, info.model);
  v.text(0xF4, 16, info.part_number);
  v.text(0x104, 16, info.serial_number);
  v.text(0x114, 16, info.software);
  v.text(0x170, 32, info.lens_model);
  v.text(0x190, 16, info.lens_part_number);
  v.text(0x1A0, 16, info.lens_serial_number);
  v.f32(0x1B4, info.field_of_view_deg);
  v.text(0x1EC, 16, info.filter_model);
  v.text(0x1FC, 32, info.filter_part_number);
  v.text(0x21C, 32, info.filter_serial_number);

  v.u16(0x310, info.raw_value_range_min);
  v.u16(0x312, info.raw_value_range_max);
  display_scale_fields(info.display_level, info.display_span, v);
  v.u32(0x384, info.capture_time_utc);
  v.u32(0x388, info.capture_milliseconds);  // the low 16 bits of a sub-second count
  v.i16(0x38C, info.time_zone_minutes_west);
  v.f32(0x45C, info.focus_distance_m);
  frame_rate_field(info.frame_rate, v);
}

}  // namespace quarn::camera_info_layout
