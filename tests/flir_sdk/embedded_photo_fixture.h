// Synthetic radiometric files whose FFF block embeds a visual photo with an
// EXIF block, for the firmware lookup's tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "format_core/byte_writer.h"

namespace flir_sdk::testing {

struct ExifEntry {
  uint16_t tag;
  uint16_t type;
  std::string value;  // bytes incl. any NUL
};

// A TIFF block whose IFD0 holds `entries`; values longer than 4 bytes follow it.
inline std::vector<uint8_t> tiff_block(bool little, const std::vector<ExifEntry>& entries) {
  quarn::ByteWriter out(little ? quarn::ByteOrder::little : quarn::ByteOrder::big);
  const uint8_t order_mark = little ? 'I' : 'M';
  out.u8(order_mark);
  out.u8(order_mark);
  out.u16(42);
  out.u32(8);
  out.u16(static_cast<uint16_t>(entries.size()));
  const size_t data_start = 8 + 2 + 12 * entries.size() + 4;
  std::string data;
  for (const ExifEntry& e : entries) {
    out.u16(e.tag);
    out.u16(e.type);
    out.u32(static_cast<uint32_t>(e.value.size()));
    if (e.value.size() <= 4) {
      std::string inline_value = e.value;
      inline_value.resize(4, '\0');
      out.append({reinterpret_cast<const uint8_t*>(inline_value.data()), 4});
    } else {
      out.u32(static_cast<uint32_t>(data_start + data.size()));
      data += e.value;
    }
  }
  out.u32(0);
  out.append({reinterpret_cast<const uint8_t*>(data.data()), data.size()});
  return out.take();
}

// A JPEG: SOI, APP1 "Exif\0\0" with the TIFF block, a minimal SOS, EOI.
inline std::vector<uint8_t> exif_photo(bool little, const std::vector<ExifEntry>& entries) {
  const std::vector<uint8_t> tiff = tiff_block(little, entries);
  quarn::ByteWriter out(quarn::ByteOrder::big);
  out.u16(0xFFD8);
  out.u16(0xFFE1);
  out.u16(static_cast<uint16_t>(2 + 6 + tiff.size()));
  out.text("Exif", 6);
  out.append(tiff);
  out.u16(0xFFDA);
  out.u16(8);
  out.zeros(6);
  out.u16(0xFFD9);
  return out.take();
}

// An FFF block whose records are a raw-data stand-in and, unless `type` says
// otherwise, the embedded image: a 32-byte geometry header, then `photo`.
inline std::vector<uint8_t> fff_with_photo(const std::vector<uint8_t>& photo, bool big_endian = true,
                                           uint16_t type = 0x0E) {
  const auto order = big_endian ? quarn::ByteOrder::big : quarn::ByteOrder::little;
  quarn::ByteWriter out(order);
  out.text("FFF", 4);
  out.zeros(16);
  out.u32(100);
  out.u32(64);
  out.u32(2);
  out.zeros(64 - out.size());
  const uint32_t first = 64 + 2 * 32;
  const std::vector<uint8_t> raw(40, 0x11);
  const uint16_t types[] = {0x01, type};
  const uint32_t offsets[] = {first, first + static_cast<uint32_t>(raw.size())};
  const uint32_t lengths[] = {static_cast<uint32_t>(raw.size()), static_cast<uint32_t>(32 + photo.size())};
  for (int i = 0; i < 2; ++i) {
    out.u16(types[i]);
    out.u16(0);
    out.u32(100);
    out.u32(1);
    out.u32(offsets[i]);
    out.u32(lengths[i]);
    out.zeros(12);
  }
  out.append(raw);
  out.u16(3);
  out.zeros(30);
  out.append(photo);
  return out.take();
}

// A radiometric JPEG carrying `fff` in FLIR APP1 chunks of `chunk` bytes.
inline std::vector<uint8_t> flir_jpeg(const std::vector<uint8_t>& fff, size_t chunk = 65524) {
  quarn::ByteWriter out(quarn::ByteOrder::big);
  out.u16(0xFFD8);
  const size_t count = std::max<size_t>(1, (fff.size() + chunk - 1) / chunk);
  for (size_t i = 0; i < count; ++i) {
    const size_t begin = i * chunk;
    const size_t size = std::min(chunk, fff.size() - begin);
    out.u16(0xFFE1);
    out.u16(static_cast<uint16_t>(size + 10));
    out.text("FLIR", 5);
    out.u8(1);
    out.u8(static_cast<uint8_t>(i));
    out.u8(static_cast<uint8_t>(count - 1));
    out.append({fff.data() + begin, size});
  }
  out.u16(0xFFDA);
  out.u16(8);
  out.zeros(6);
  out.u16(0xFFD9);
  return out.take();
}

}  // namespace flir_sdk::testing
