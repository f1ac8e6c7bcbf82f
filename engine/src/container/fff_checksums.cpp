/*
 * Computes CRC-32 sums with zlib and compares them with the stored ones, for the header plus
 * directory and for single records. A check yields nothing when the sums agree or the stored value
 * is 0, and otherwise one sentence with both values. The block reader adds these sentences to its
 * warnings and goes on reading.
 */
#include "container/fff_checksums.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace quarn {
namespace {

constexpr uint64_t kHeaderSize = 64;
constexpr uint64_t kHeaderChecksumOffset = 0x3C;
constexpr uint64_t kEntrySize = 32;

// Continues a running CRC over more bytes, in pieces because zlib takes the length as a uInt. For
// an empty span the loop does not run and the CRC comes back unchanged; calling crc32 with a null
// pointer would reset it instead.
uLong crc_update(uLong crc, std::span<const uint8_t> bytes) noexcept {
  size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk =
        static_cast<uInt>(std::min<size_t>(bytes.size() - done, std::numeric_limits<uInt>::max()));
    crc = crc32(crc, bytes.data() + done, chunk);
    done += chunk;
  }
  return crc;
}

const char* record_name(uint16_t type) noexcept {
  switch (type) {
    case fff_type::raw_data:
      return "raw thermal data";
    case fff_type::embedded_image:
      return "embedded photo";
    case fff_type::camera_info:
      return "camera information";
    case fff_type::measurement_info:
      return "measurements";
    case fff_type::palette_info:
      return "palette";
    case fff_type::text_info:
      return "text annotations";
    case fff_type::voice_annotation:
      return "voice annotation";
    case fff_type::picture_in_picture:
      return "picture-in-picture alignment";
    case fff_type::gps_info:
      return "GPS";
    case fff_type::meter_link:
      return "MeterLink";
    case fff_type::parameter_info:
      return "parameter text";
    default:
      return "unknown";
  }
}

// The longest name passed in is 95 characters, which together with the fixed text and two
// eight-digit values stays below the 200-byte buffer.
std::string mismatch(const char* what, uint32_t stored, uint32_t computed) {
  char text[200];
  std::snprintf(text, sizeof text,
                "%s fails its CRC-32 check (stored 0x%08X, computed 0x%08X): the file may be damaged", what,
                static_cast<unsigned>(stored), static_cast<unsigned>(computed));
  return text;
}

}  // namespace

uint32_t fff_crc32(std::span<const uint8_t> bytes) noexcept {
  return static_cast<uint32_t>(crc_update(crc32(0L, Z_NULL, 0), bytes));
}

std::optional<std::string> header_checksum_warning(ByteView block) {
  // The range test must pass before the fixed header offsets below are read.
  if (block.order() != ByteOrder::little || !block.contains(0, kHeaderSize)) return std::nullopt;
  const uint32_t stored = block.u32_at(kHeaderChecksumOffset);
  const uint64_t directory_offset = block.u32_at(0x18);
  // Widened to 64 bits before multiplying: 0x08000000 slots of 32 bytes would wrap to 0 in 32 bits
  // and slip past the range check.
  const uint64_t directory_size = uint64_t{block.u32_at(0x1C)} * kEntrySize;
  if (stored == 0 || !block.contains(directory_offset, directory_size)) return std::nullopt;
  std::vector<uint8_t> header(block.bytes().begin(), block.bytes().begin() + kHeaderSize);
  // The sum cannot cover its own field, so the field is zeroed in a copy, leaving the block
  // untouched.
  std::fill_n(header.begin() + kHeaderChecksumOffset, 4, uint8_t{0});
  uLong crc = crc_update(crc32(0L, Z_NULL, 0), header);
  // Carries the header's CRC on into the directory, as if the two were adjacent, even when the
  // directory starts elsewhere.
  crc = crc_update(crc, block.sub_view(directory_offset, directory_size).bytes());
  const auto computed = static_cast<uint32_t>(crc);
  if (computed == stored) return std::nullopt;
  return mismatch("The FFF header and directory", stored, computed);
}

std::optional<std::string> record_checksum_warning(const FffRecord& record, std::span<const uint8_t> bytes) {
  // Zero stands for "not stored", so a record whose real CRC happens to be 0 is not checked
  // either.
  if (record.checksum == 0) return std::nullopt;
  const uint32_t computed = fff_crc32(bytes);
  if (computed == record.checksum) return std::nullopt;
  char what[96];
  std::snprintf(what, sizeof what, "FFF record 0x%02X (%s)", static_cast<unsigned>(record.type),
                record_name(record.type));
  return mismatch(what, record.checksum, computed);
}

}  // namespace quarn
