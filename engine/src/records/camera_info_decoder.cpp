/*
 * Decodes the record by passing a bounds-checking reader to the shared field layout, then
 * normalises a few values. The size check comes first, so the Planck constants are present before
 * the reader starts, while later fields may be absent. The byte order is settled once, before the
 * first field is read.
 */
#include "records/camera_info_decoder.h"

#include <cmath>
#include <string>

#include "base/engine_error.h"
#include "records/camera_info_fields.h"
#include "records/record_order.h"

namespace quarn {

namespace {

// Reads every field the record holds; a field past the end of a short record
// keeps its default (the minimum size was checked first).
class FieldReader {
 public:
  explicit FieldReader(ByteView record) : record_(record) {}

  template <class T>
  void u16(uint64_t offset, T& field) const {
    if (record_.contains(offset, 2)) field = static_cast<T>(record_.u16_at(offset));
  }
  template <class T>
  void i16(uint64_t offset, T& field) const {
    // Read as signed, so a time zone east of UTC stays negative: -60 does not become 65476.
    if (record_.contains(offset, 2)) field = static_cast<T>(record_.i16_at(offset));
  }
  template <class T>
  void u32(uint64_t offset, T& field) const {
    // A narrower member keeps just the low bits: a stored 0x00010005 puts 5 into the 16-bit
    // capture_milliseconds.
    if (record_.contains(offset, 4)) field = static_cast<T>(record_.u32_at(offset));
  }
  template <class T>
  void i32(uint64_t offset, T& field) const {
    if (record_.contains(offset, 4)) field = static_cast<T>(record_.i32_at(offset));
  }
  template <class T>
  void f32(uint64_t offset, T& field) const {
    if (record_.contains(offset, 4)) field = static_cast<T>(record_.f32_at(offset));
  }
  void text(uint64_t offset, uint64_t size, std::string& field) const {
    // All or nothing: a text that runs past the end of the record is not read in part.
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
  // R2, the last Planck constant, occupies 0x30C to 0x30F, so this size is the smallest that holds
  // it.
  if (record.size() < camera_info_layout::kMinimumSize) {
    throw EngineError(ErrorCode::corrupt,
                      "camera-info record too short (" + std::to_string(record.size()) + " bytes)");
  }
  CameraInfo info;
  FieldReader reader(with_marker_order(record));
  camera_info_layout::camera_info_fields(info, reader);

  // Some writers store percent; a fraction never exceeds 1.
  if (info.parameters.relative_humidity > 2.0) info.parameters.relative_humidity /= 100.0;
  // The fallbacks together describe air without effect: zero exponents and x = 1 give a
  // transmission of 1. A NaN here would spread through the model's gain and offset into every
  // temperature, and since NaN never equals itself, shared_temperature_table would never find a
  // matching entry.
  AtmosphericConstants& atmosphere = info.calibration.atmosphere;
  atmosphere.alpha1 = finite_or(atmosphere.alpha1, 0.0);
  atmosphere.alpha2 = finite_or(atmosphere.alpha2, 0.0);
  atmosphere.beta1 = finite_or(atmosphere.beta1, 0.0);
  atmosphere.beta2 = finite_or(atmosphere.beta2, 0.0);
  atmosphere.x = finite_or(atmosphere.x, 1.0);
  info.focus_distance_m = finite_or(info.focus_distance_m, 0.0);
  return info;
}

}  // namespace quarn
