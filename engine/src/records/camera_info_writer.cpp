/*
 * Produces records either by overwriting fields in a copy of an existing one or by filling a
 * zeroed buffer. Both go through the layout functions the decoder uses, so offsets agree in both
 * directions. Field writes go to fixed offsets, so the bytes must exist beforehand: patching
 * checks the size and building pads first.
 */
#include "records/camera_info_writer.h"

#include <bit>

#include "base/engine_error.h"
#include "format_core/byte_view.h"
#include "format_core/byte_writer.h"
#include "records/camera_info_fields.h"

namespace quarn {
namespace {

// Writes each field it is given into a record of fixed size.
class FieldWriter {
 public:
  explicit FieldWriter(ByteWriter& out) : out_(out) {}

  template <class T>
  void u16(uint64_t offset, const T& field) {
    out_.put_u16_at(offset, static_cast<uint16_t>(field));
  }
  template <class T>
  void i16(uint64_t offset, const T& field) {
    // Converting through int16_t keeps the two's complement pattern: -60 is stored as 0xFFC4.
    out_.put_u16_at(offset, static_cast<uint16_t>(static_cast<int16_t>(field)));
  }
  template <class T>
  void u32(uint64_t offset, const T& field) {
    out_.put_u32_at(offset, static_cast<uint32_t>(field));
  }
  template <class T>
  void i32(uint64_t offset, const T& field) {
    // The signed step matters for the Planck offset, a double that is often negative: converting a
    // negative double straight to unsigned is undefined. -7340 becomes 0xFFFFE354.
    out_.put_u32_at(offset, static_cast<uint32_t>(static_cast<int32_t>(field)));
  }
  template <class T>
  void f32(uint64_t offset, const T& field) {
    // The double is rounded to float, so a value such as 0.95 reads back as the nearest float and
    // not as the identical double.
    out_.put_u32_at(offset, std::bit_cast<uint32_t>(static_cast<float>(field)));
  }
  void text(uint64_t offset, uint64_t size, const std::string& field) {
    out_.put_text_at(offset, field, size);
  }

 private:
  ByteWriter& out_;
};

// The measuring conditions end here; a record to patch must hold them.
constexpr size_t kParametersEnd = 0x40;
// The span is the later of the two scale fields, two bytes at 0x33C, so a record of this size
// holds both.
constexpr size_t kDisplaySpanEnd = 0x33E;

// Appends exactly 32 bytes: 20 up to the value 16, then 12 zeros. Width and height are also stored
// as last indexes, so 640 x 480 gives 639 and 479.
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
                                       std::optional<DisplayScale> scale,
                                       std::optional<uint16_t> frame_rate) {
  if (record.size() < kParametersEnd)
    throw EngineError(ErrorCode::corrupt, "camera-info record too short to update");
  // The first word is 2; read as 0x200 the record is big-endian.
  const ByteOrder order =
      ByteView(record, ByteOrder::little).u16_at(0) >= 0x100 ? ByteOrder::big : ByteOrder::little;
  ByteWriter out(record, order);
  FieldWriter fields(out);
  camera_info_layout::object_parameter_fields(parameters, fields);
  // Level and span are written together or not at all; a record of 0x310 bytes still gets its
  // object parameters.
  if (scale && out.size() >= kDisplaySpanEnd)
    camera_info_layout::display_scale_fields(scale->level, scale->span, fields);
  if (frame_rate && out.size() >= camera_info_layout::kFrameRateEnd)
    camera_info_layout::frame_rate_field(*frame_rate, fields);
  return out.take();
}

std::vector<uint8_t> build_camera_info(const CameraInfo& info) {
  ByteWriter out(ByteOrder::little);
  write_geometry(out, 2, info.width, info.height);
  // Pads the 32 header bytes with 2444 zeros, so bytes that the layout does not name stay zero.
  out.zeros(camera_info_layout::kFullSize - out.size());
  FieldWriter fields(out);
  camera_info_layout::camera_info_fields(info, fields);
  return out.take();
}

std::vector<uint8_t> raw_data_geometry(int width, int height) {
  ByteWriter out(ByteOrder::little);
  write_geometry(out, 2, width, height);
  return out.take();
}

std::vector<uint8_t> build_raw_data(int width, int height, const std::vector<uint16_t>& raw) {
  // The signs are tested before the casts, since a negative size would become a huge size_t.
  // Multiplying as size_t avoids int overflow.
  if (width <= 0 || height <= 0 || raw.size() != size_t(width) * size_t(height))
    throw EngineError(ErrorCode::invalid_argument, "raw data does not match the image size");
  ByteWriter out(ByteOrder::little);
  write_geometry(out, 2, width, height);
  for (uint16_t v : raw) out.u16(v);
  return out.take();
}

}  // namespace quarn
