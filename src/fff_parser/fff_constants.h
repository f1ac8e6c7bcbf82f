// Magic bytes and record types of the FFF metadata reader.
#pragma once

#include <array>
#include <cstdint>

#include "format_core/fff_directory.h"

namespace fff_parser {

// "FLIR" and a zero byte: the start of a FLIR APP1 segment's content.
inline constexpr std::array<std::uint8_t, 5> _FLIR_PREFIX{0x46, 0x4C, 0x49, 0x52, 0x00};

// "FFF" and a zero byte: the start of the FFF block.
inline constexpr std::array<std::uint8_t, 4> _FFF_MAGIC{0x46, 0x46, 0x46, 0x00};

inline constexpr std::uint16_t _REC_TEXT_INFO = quarn::fff_type::text_info;
inline constexpr std::uint16_t _REC_METERLINK = quarn::fff_type::meter_link;

inline constexpr std::uint8_t JPEG_MARKER_PREFIX = 0xFF;
inline constexpr std::uint8_t JPEG_MARKER_SOI = 0xD8;

// The FFF block header is 64 bytes; a shorter block holds nothing.
inline constexpr std::uint64_t FFF_HEADER_SIZE = quarn::kFffHeaderSize;

}  // namespace fff_parser
