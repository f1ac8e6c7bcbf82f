// Small files of each kind the thermal-file test (rules/thermal_file.h) tells
// apart, built in code: only their first bytes matter to it, so none holds a
// decodable picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quarn::test {

using Bytes = std::vector<uint8_t>;

inline void append(Bytes& out, std::initializer_list<uint8_t> bytes) {
  out.insert(out.end(), bytes);
}

inline void append_text(Bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A marker segment: FF marker, big-endian length, then `content`.
inline void append_segment(Bytes& out, uint8_t marker, const Bytes& content) {
  const size_t length = content.size() + 2;
  append(out, {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)});
  out.insert(out.end(), content.begin(), content.end());
}

inline Bytes text_bytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// An FFF header: "FFF\0", the creator, format version 100 (big-endian).
inline Bytes fff_block() {
  Bytes out;
  append_text(out, std::string_view("FFF\0Quarn test\0\0\0\0\0\0", 20));
  append(out, {0, 0, 0, 100});
  out.resize(64 + 32, 0);
  return out;
}

// .seq and .csq recordings are FFF blocks one after another.
inline Bytes recording(int frames) {
  Bytes out;
  for (int i = 0; i < frames; ++i) {
    const Bytes block = fff_block();
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

// SOI, a JFIF APP0, an EXIF APP1 of `exif_size` bytes, optionally a FLIR
// APP1 chunk ("FLIR\0", version, index 0 of 0, the start of an FFF block),
// then the image data.
inline Bytes jpeg(bool with_flir_data, size_t exif_size = 64) {
  Bytes out;
  append(out, {0xFF, 0xD8});
  append_segment(out, 0xE0, text_bytes(std::string_view("JFIF\0\1\1\0\0\1\0\1\0\0", 14)));
  Bytes exif = text_bytes(std::string_view("Exif\0\0", 6));
  exif.resize(exif_size, 0);
  append_segment(out, 0xE1, exif);
  if (with_flir_data) {
    Bytes flir = text_bytes(std::string_view("FLIR\0\1\0\0", 8));
    const Bytes block = fff_block();
    flir.insert(flir.end(), block.begin(), block.end());
    append_segment(out, 0xE1, flir);
  }
  append_segment(out, 0xDA, {1, 1, 0, 0, 0x3F, 0});
  append(out, {0x12, 0x34, 0xFF, 0xD9});
  return out;
}

// Where jpeg(true, exif_size)'s FLIR segment starts: after SOI, APP0, EXIF.
inline size_t flir_segment_offset(size_t exif_size = 64) {
  return 2 + 18 + 4 + exif_size;
}

inline Bytes png() {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  append_text(out, "IHDR");
  out.resize(out.size() + 13 + 4, 0);
  return out;
}

inline Bytes first_bytes(const Bytes& bytes, size_t count) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size())));
}

inline void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quarn::test
