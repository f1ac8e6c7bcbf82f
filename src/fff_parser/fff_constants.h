// Magic bytes, record types and JPEG marker facts of the FFF metadata reader.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace fff_parser {

// "FLIR" and a zero byte: the start of a FLIR APP1 segment's content.
inline constexpr std::array<std::uint8_t, 5> _FLIR_PREFIX{0x46, 0x4C, 0x49, 0x52, 0x00};

// "FFF" and a zero byte: the start of the FFF block.
inline constexpr std::array<std::uint8_t, 4> _FFF_MAGIC{0x46, 0x46, 0x46, 0x00};

inline constexpr std::uint16_t _REC_TEXT_INFO = 0x23;
inline constexpr std::uint16_t _REC_METERLINK = 0x2C;

// JPEG markers without a length field: TEM, RST0 to RST7, SOI and EOI.
inline constexpr std::array<std::uint8_t, 11> _NO_LENGTH{0x01, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
                                                         0xD5, 0xD6, 0xD7, 0xD8, 0xD9};

inline constexpr std::uint8_t JPEG_MARKER_PREFIX = 0xFF;
inline constexpr std::uint8_t JPEG_MARKER_SOI = 0xD8;
inline constexpr std::uint8_t JPEG_MARKER_APP1 = 0xE1;
inline constexpr std::uint8_t JPEG_MARKER_SOS = 0xDA;

// The FFF block header is 64 bytes; a shorter block holds nothing.
inline constexpr std::uint64_t FFF_HEADER_SIZE = 64;

constexpr bool is_no_length_marker(std::uint8_t marker) {
  return std::find(_NO_LENGTH.begin(), _NO_LENGTH.end(), marker) != _NO_LENGTH.end();
}

}  // namespace fff_parser
