// Synthetic FFF blocks and radiometric JPEGs built by the tests: a camera-info
// record with the SC660 constants and object parameters of the published
// test vector (emissivity 0.95, 1 m, 20 C, 50 %: raw 17952 reads 22.93876 C,
// 18604 26.64104 C, 19256 30.20783 C), and raw data in every encoding.
#pragma once

#include <charls/charls.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "format_core/byte_writer.h"

namespace quarn::test {

// The two PNG kinds differ in the byte order of the samples inside the PNG, independently of the
// order used for the record's header.
enum class RawEncoding {
  uncompressed,
  png_little_endian_samples,
  png_big_endian_samples,
  jpegls,
  jpegls_with_comment
};

// One record to place in a block. An override of -1 means "use the real value"; the fields are 64
// bits wide so that 0 and the whole unsigned 32-bit range remain usable as overrides.
struct FixtureRecord {
  uint16_t type = 0;
  uint16_t subtype = 0;
  std::vector<uint8_t> bytes;
  // Directory values overriding the real ones, to build damaged blocks.
  int64_t offset_override = -1;
  // Overrides change what the directory claims, while the record's bytes are still written in full
  // and in their usual place.
  int64_t length_override = -1;
};

// Fills exactly 0x20 bytes: three 16-bit values and 26 zeros. Payload that follows, such as the
// emissivity or the raw samples, therefore starts at 0x20 of its record.
inline void geometry_header(ByteWriter& out, uint16_t marker, int width, int height) {
  out.u16(marker);
  out.u16(static_cast<uint16_t>(width));
  out.u16(static_cast<uint16_t>(height));
  out.zeros(0x20 - 6);
}

struct CameraFixture {
  ByteOrder order = ByteOrder::little;
  int width = 4;
  int height = 3;
  float emissivity = 0.95f;
  float humidity = 0.5f;
  uint16_t raw_range_min = 8812;
  uint16_t raw_range_max = 57240;
  // Level and span frame the test vector: 18604 minus and plus half of 1304 gives 17952 and 19256,
  // the lowest and highest of fixture_counts.
  uint16_t level = 18604;
  uint16_t span = 1304;
  size_t size = 2476;
};

// Writes the record strictly front to back. Each gap is given as the next field's offset minus the
// offset reached so far, so adding or resizing a field means changing the gap after it, or
// everything later shifts.
inline std::vector<uint8_t> camera_info_record(const CameraFixture& c) {
  ByteWriter out(c.order);
  geometry_header(out, 2, c.width, c.height);
  out.f32(c.emissivity);  // 0x20
  out.f32(1.0f);          // distance
  // Temperatures are stored in kelvin: 293.15 is 20 C.
  out.f32(293.15f);       // reflected
  out.f32(293.15f);       // atmospheric
  out.f32(293.15f);       // window temperature
  out.f32(1.0f);          // window transmission
  out.f32(0.0f);
  out.f32(c.humidity);  // 0x3C
  // Eight floats from 0x20 end at 0x40, and the next field belongs at 0x58, which leaves 24 bytes.
  out.zeros(0x58 - 0x40);
  out.f32(21106.77f);  // R1
  out.f32(1501.0f);    // B
  out.f32(1.0f);       // F
  out.zeros(0x70 - 0x64);
  for (float value : {0.006569f, 0.01262f, -0.002276f, -0.00667f, 1.9f}) out.f32(value);
  out.zeros(0x90 - 0x84);
  // The list is in Celsius for reading and converted on writing, so 120 is stored as 393.15.
  for (float celsius : {120.0f, -40.0f, 150.0f, -60.0f}) out.f32(celsius + 273.15f);
  out.zeros(0xD4 - 0xA0);
  // One 32-byte and three 16-byte texts take 80 bytes, from 0xD4 to 0x124.
  out.text("FLIR SC660", 32);
  out.text("40402-3502", 16);
  out.text("404003980", 16);
  out.text("15.0.14", 16);
  out.zeros(0x170 - 0x124);
  out.text("FOL38", 32);
  out.zeros(0x1B4 - 0x190);
  out.f32(23.78f);
  out.zeros(0x308 - 0x1B8);
  out.i32(-7340);         // O
  out.f32(0.012545258f);  // R2
  out.u16(c.raw_range_min);
  out.u16(c.raw_range_max);
  out.zeros(0x338 - 0x314);
  out.u16(c.level);
  out.zeros(2);
  out.u16(c.span);
  // The sizes are unsigned, so a fixture smaller than the fields written must not reach the
  // subtraction, which would wrap to a huge count.
  out.zeros(c.size > out.size() ? c.size - out.size() : 0);
  auto bytes = out.take();
  // Cuts the record when the requested size is smaller than the fields, which gives truncated
  // records for tests.
  bytes.resize(c.size);
  return bytes;
}

inline std::vector<uint8_t> png_gray16(int width, int height, const std::vector<uint16_t>& samples) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // This format takes 16-bit samples in the machine's own byte order, and libpng stores them high
  // byte first, as PNG requires. A row stride of 0 below means that rows follow each other without
  // gaps, so samples must hold width * height values.
  image.format = PNG_FORMAT_LINEAR_Y;
  png_alloc_size_t size = 0;
  // With no buffer the call only reports the size needed; the second call does the writing.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr)) {
    throw std::runtime_error("PNG size");
  }
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, samples.data(), 0, nullptr)) {
    throw std::runtime_error("PNG write");
  }
  // The second call sets size to the bytes actually written.
  png.resize(size);
  return png;
}

inline std::vector<uint8_t> png_rgb8(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Three bytes for each pixel, all mid-grey. The result is a valid PNG whose format is not 16-bit
  // grey.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, 0x80);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
  png.resize(size);
  return png;
}

// With a comment, a COM segment comes between SOI and the frame header.
inline std::vector<uint8_t> jpegls_gray16(int width, int height, const std::vector<uint16_t>& samples,
                                          const char* comment = nullptr) {
  charls_jpegls_encoder* encoder = charls_jpegls_encoder_create();
  charls_frame_info frame{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 16, 1};
  // Room for twice the raw size plus 1024 bytes for headers and comment: 12 samples get 1072
  // bytes, against 24 bytes of input.
  std::vector<uint8_t> out(samples.size() * 4 + 1024);
  size_t written = 0;
  // The chain stops at the first failure, and its order matters: the encoder needs the frame and
  // the destination before it can write, and the comment has to precede the encoded image.
  const bool ok =
      charls_jpegls_encoder_set_frame_info(encoder, &frame) == charls::jpegls_errc::success &&
      charls_jpegls_encoder_set_destination_buffer(encoder, out.data(), out.size()) ==
          charls::jpegls_errc::success &&
      (comment == nullptr || charls_jpegls_encoder_write_comment(encoder, comment, std::strlen(comment)) ==
                                 charls::jpegls_errc::success) &&
      charls_jpegls_encoder_encode_from_buffer(encoder, samples.data(), samples.size() * 2, 0) ==
          charls::jpegls_errc::success &&
      charls_jpegls_encoder_get_bytes_written(encoder, &written) == charls::jpegls_errc::success;
  // Destroyed before the result is examined, so that the throw below does not leak the encoder.
  charls_jpegls_encoder_destroy(encoder);
  if (!ok) throw std::runtime_error("JPEG-LS encoding failed");
  out.resize(written);
  return out;
}

// The shift promotes to int and leaves bits above the sixteenth, which the cast drops: 0x4620
// becomes 0x2046.
inline uint16_t swap_bytes(uint16_t value) {
  return static_cast<uint16_t>((value >> 8) | (value << 8));
}

// The order applies to the geometry header and to uncompressed samples. Compressed images are
// appended as finished bytes and keep their own byte order.
inline std::vector<uint8_t> raw_record(RawEncoding encoding, ByteOrder order, int width, int height,
                                       const std::vector<uint16_t>& counts) {
  ByteWriter out(order);
  geometry_header(out, 2, width, height);
  switch (encoding) {
    case RawEncoding::uncompressed:
      for (uint16_t value : counts) out.u16(value);
      break;
    case RawEncoding::png_big_endian_samples:
      out.append(png_gray16(width, height, counts));
      break;
    // Swapping beforehand cancels PNG's high-byte-first storage. The count 17952 is 0x4620;
    // swapped to 0x2046 it is stored as 20 46, which read low byte first is 0x4620 again.
    case RawEncoding::png_little_endian_samples: {
      std::vector<uint16_t> swapped;
      for (uint16_t value : counts) swapped.push_back(swap_bytes(value));
      out.append(png_gray16(width, height, swapped));
      break;
    }
    case RawEncoding::jpegls:
    case RawEncoding::jpegls_with_comment:
      out.append(jpegls_gray16(width, height, counts,
                               encoding == RawEncoding::jpegls_with_comment ? "written by a test" : nullptr));
      out.zeros(3);  // padding after EOI, as cameras write it
      break;
  }
  return out.take();
}

// Header, a directory of `slots` entries (unused ones zero), then the records.
inline std::vector<uint8_t> fff_block(ByteOrder order, const std::vector<FixtureRecord>& records,
                                      uint32_t slots = 14, uint32_t version = 100) {
  // The order covers header and directory only, since the records arrive as finished bytes. Tests
  // can therefore pair a big-endian header with little-endian records.
  ByteWriter out(order);
  out.text("FFF", 4);
  out.text("", 16);
  out.u32(version);
  out.u32(64);
  out.u32(slots);
  out.u32(static_cast<uint32_t>(records.size()) + 1);
  out.u16(order == ByteOrder::big ? 0 : 1);
  // The zeros include the total length at 0x34 and the checksum at 0x3C, so by default a block
  // states neither.
  out.zeros(64 - out.size());
  // Records start right behind the directory: 14 slots put the first at 64 + 448 = 512.
  uint32_t offset = 64 + 32 * slots;
  for (size_t i = 0; i < slots; ++i) {
    if (i >= records.size()) {
      out.zeros(32);
      continue;
    }
    const FixtureRecord& r = records[i];
    out.u16(r.type);
    out.u16(r.subtype);
    out.u32(100);
    out.u32(1);
    out.u32(r.offset_override >= 0 ? static_cast<uint32_t>(r.offset_override) : offset);
    out.u32(r.length_override >= 0 ? static_cast<uint32_t>(r.length_override)
                                   : static_cast<uint32_t>(r.bytes.size()));
    // The last four of these zeros are the record's checksum field.
    out.zeros(12);
    // Advances by the real size even when the entry claims another, so one damaged entry does not
    // displace the records after it.
    offset += static_cast<uint32_t>(r.bytes.size());
  }
  for (const FixtureRecord& r : records) out.append(r.bytes);
  return out.take();
}

// A radiometric JPEG: SOI, the FFF split into FLIR APP1 chunks (in the given
// index order), a minimal SOS and EOI. `indexes` lists the chunk index each
// segment claims; by default 0..n-1 in order.
inline std::vector<uint8_t> radiometric_jpeg(const std::vector<uint8_t>& fff, size_t chunk = 65524,
                                             std::vector<int> order = {}) {
  std::vector<std::vector<uint8_t>> chunks;
  // The last chunk takes whatever is left and may be shorter.
  for (size_t at = 0; at < fff.size(); at += chunk) {
    chunks.emplace_back(fff.begin() + at, fff.begin() + std::min(fff.size(), at + chunk));
  }
  if (order.empty()) {
    for (size_t i = 0; i < chunks.size(); ++i) order.push_back(static_cast<int>(i));
  }
  ByteWriter out(ByteOrder::big);
  out.u16(0xFFD8);
  // A given order may repeat or leave out indexes to build damaged files, but each must be below
  // the number of chunks, because it also picks the data.
  for (int index : order) {
    const auto& data = chunks[static_cast<size_t>(index)];
    out.u16(0xFFE1);
    // The segment length counts itself (2), the label with its zero (5) and three single bytes, 10
    // in all. The default chunk of 65524 gives 65534, just within 16 bits; a chunk above 65525
    // would overflow the field.
    out.u16(static_cast<uint16_t>(data.size() + 10));
    out.text("FLIR", 5);
    out.u8(1);
    out.u8(static_cast<uint8_t>(index));
    // Holds the last index, not the count, so one chunk gives 0. Index and last index are single
    // bytes, which allows up to 256 chunks.
    out.u8(static_cast<uint8_t>(chunks.size() - 1));
    out.append(data);
  }
  out.u16(0xFFDA);
  // The length includes its own two bytes, hence six zeros.
  out.u16(8);
  out.zeros(6);
  out.u16(0xFFD9);
  return out.take();
}

// The usual valid image: 4 x 3 pixels, counts of the test vector.
inline std::vector<uint16_t> fixture_counts() {
  // Twelve values for 4 x 3 pixels, row by row. The first three are the test vector's counts in
  // rising order, so their expected temperatures are known.
  return {17952, 18604, 19256, 18604, 18604, 17952, 19256, 18000, 18100, 18200, 18300, 18400};
}

// Both records share one byte order, independent of the header's. By default the camera record
// lies at 512 and the raw record at 512 + 2476 = 2988.
inline std::vector<uint8_t> valid_fff(ByteOrder header = ByteOrder::big,
                                      ByteOrder records = ByteOrder::little,
                                      RawEncoding encoding = RawEncoding::uncompressed) {
  CameraFixture camera;
  camera.order = records;
  return fff_block(header, {{0x20, 1, camera_info_record(camera)},
                            {0x01, 2, raw_record(encoding, records, 4, 3, fixture_counts())}});
}

}  // namespace quarn::test
