#include "records/camera_info_writer.h"

#include <bit>

#include "core/engine_error.h"
#include "io/byte_view.h"
#include "io/byte_writer.h"

namespace quarn {
namespace {

constexpr size_t kRecordSize = 2476;
constexpr size_t kDisplaySpanEnd = 0x33E;

namespace offset {
constexpr size_t emissivity = 0x20, distance = 0x24, reflected = 0x28, atmospheric = 0x2C, window_temp = 0x30,
                 window_transmission = 0x34, humidity = 0x3C, planck_r1 = 0x58, planck_b = 0x5C,
                 planck_f = 0x60, alpha1 = 0x70, alpha2 = 0x74, beta1 = 0x78, beta2 = 0x7C, atm_x = 0x80,
                 range_max = 0x90, range_min = 0x94, clip_max = 0x98, clip_min = 0x9C, model = 0xD4,
                 part = 0xF4, serial = 0x104, software = 0x114, lens = 0x170, lens_part = 0x190,
                 lens_serial = 0x1A0, fov = 0x1B4, filter = 0x1EC, filter_part = 0x1FC, filter_serial = 0x21C,
                 planck_o = 0x308, planck_r2 = 0x30C, raw_min = 0x310, raw_max = 0x312, level = 0x338,
                 span = 0x33C, time = 0x384, millis = 0x388, zone = 0x38C, focus_distance = 0x45C,
                 frame_rate = 0x464;
}  // namespace offset

// Writes into a fixed-size byte buffer in the given order, checking bounds.
class Patcher {
 public:
  Patcher(std::vector<uint8_t>& bytes, ByteOrder order) : bytes_(bytes), order_(order) {}
  void u16(size_t at, uint16_t v) { put(at, v, 2); }
  void u32(size_t at, uint32_t v) { put(at, v, 4); }
  void f32(size_t at, double v) { u32(at, std::bit_cast<uint32_t>(static_cast<float>(v))); }
  void text(size_t at, const std::string& s, size_t size) {
    check(at, size);
    for (size_t i = 0; i < size; ++i) bytes_[at + i] = i + 1 < size && i < s.size() ? uint8_t(s[i]) : 0;
  }

 private:
  void check(size_t at, size_t size) const {
    if (at > bytes_.size() || size > bytes_.size() - at)
      throw EngineError(ACS_ERR_CORRUPT, "camera-info record too short to update");
  }
  void put(size_t at, uint64_t v, unsigned width) {
    check(at, width);
    for (unsigned i = 0; i < width; ++i) {
      unsigned shift = order_ == ByteOrder::little ? 8 * i : 8 * (width - 1 - i);
      bytes_[at + i] = static_cast<uint8_t>(v >> shift);
    }
  }
  std::vector<uint8_t>& bytes_;
  ByteOrder order_;
};

void write_parameters(Patcher& p, const ObjectParameters& parameters) {
  p.f32(offset::emissivity, parameters.emissivity);
  p.f32(offset::distance, parameters.distance_m);
  p.f32(offset::reflected, parameters.reflected_k);
  p.f32(offset::atmospheric, parameters.atmospheric_k);
  p.f32(offset::window_temp, parameters.window_k);
  p.f32(offset::window_transmission, parameters.window_transmission);
  p.f32(offset::humidity, parameters.relative_humidity);
}

void write_geometry(ByteWriter& out, int bytes_per_pixel, int width, int height) {
  out.u16(static_cast<uint16_t>(bytes_per_pixel));
  out.u16(static_cast<uint16_t>(width));
  out.u16(static_cast<uint16_t>(height));
  out.zeros(6);
  out.u16(static_cast<uint16_t>(width - 1));
  out.u16(0);
  out.u16(static_cast<uint16_t>(height - 1));
  out.u16(16);
  out.zeros(32 - 0x14);
}

}  // namespace

std::vector<uint8_t> patch_camera_info(const std::vector<uint8_t>& record, const ObjectParameters& parameters,
                                       std::optional<DisplayScale> scale) {
  if (record.size() < 2) throw EngineError(ACS_ERR_CORRUPT, "camera-info record too short to update");
  // The first word is 2; read as 0x200 the record is big-endian.
  ByteOrder order =
      ByteView(record, ByteOrder::little).u16_at(0) >= 0x100 ? ByteOrder::big : ByteOrder::little;
  std::vector<uint8_t> bytes = record;
  Patcher p(bytes, order);
  write_parameters(p, parameters);
  if (scale && bytes.size() >= kDisplaySpanEnd) {
    p.u16(offset::level, scale->level);
    p.u16(offset::span, scale->span);
  }
  return bytes;
}

std::vector<uint8_t> build_camera_info(const CameraInfo& info) {
  ByteWriter geometry(ByteOrder::little);
  write_geometry(geometry, 2, info.width, info.height);
  std::vector<uint8_t> bytes = geometry.take();
  bytes.resize(kRecordSize, 0);
  Patcher p(bytes, ByteOrder::little);
  write_parameters(p, info.parameters);
  const auto& planck = info.calibration.planck;
  const auto& atm = info.calibration.atmosphere;
  p.f32(offset::planck_r1, planck.r1);
  p.f32(offset::planck_b, planck.b);
  p.f32(offset::planck_f, planck.f);
  p.u32(offset::planck_o, static_cast<uint32_t>(static_cast<int32_t>(planck.o)));
  p.f32(offset::planck_r2, planck.r2);
  p.f32(offset::alpha1, atm.alpha1);
  p.f32(offset::alpha2, atm.alpha2);
  p.f32(offset::beta1, atm.beta1);
  p.f32(offset::beta2, atm.beta2);
  p.f32(offset::atm_x, atm.x);
  p.f32(offset::range_max, info.range_max_k);
  p.f32(offset::range_min, info.range_min_k);
  p.f32(offset::clip_max, info.clip_max_k);
  p.f32(offset::clip_min, info.clip_min_k);
  p.text(offset::model, info.model, 32);
  p.text(offset::part, info.part_number, 16);
  p.text(offset::serial, info.serial_number, 16);
  p.text(offset::software, info.software, 16);
  p.text(offset::lens, info.lens_model, 32);
  p.text(offset::lens_part, info.lens_part_number, 16);
  p.text(offset::lens_serial, info.lens_serial_number, 16);
  p.f32(offset::fov, info.field_of_view_deg);
  p.text(offset::filter, info.filter_model, 16);
  p.text(offset::filter_part, info.filter_part_number, 32);
  p.text(offset::filter_serial, info.filter_serial_number, 32);
  p.u16(offset::raw_min, info.raw_value_range_min);
  p.u16(offset::raw_max, info.raw_value_range_max);
  p.u16(offset::level, info.display_level);
  p.u16(offset::span, info.display_span);
  p.u32(offset::time, info.capture_time_utc);
  p.u32(offset::millis, info.capture_milliseconds);
  p.u16(offset::zone, static_cast<uint16_t>(info.time_zone_minutes_west));
  p.f32(offset::focus_distance, info.focus_distance_m);
  p.u16(offset::frame_rate, info.frame_rate);
  return bytes;
}

std::vector<uint8_t> raw_data_geometry(int width, int height) {
  ByteWriter out(ByteOrder::little);
  write_geometry(out, 2, width, height);
  return out.take();
}

std::vector<uint8_t> build_raw_data(int width, int height, const std::vector<uint16_t>& raw) {
  if (width <= 0 || height <= 0 || raw.size() != size_t(width) * size_t(height))
    throw EngineError(ACS_ERR_INVALID_ARGUMENT, "raw data does not match the image size");
  ByteWriter out(ByteOrder::little);
  write_geometry(out, 2, width, height);
  for (uint16_t v : raw) out.u16(v);
  return out.take();
}

}  // namespace quarn
