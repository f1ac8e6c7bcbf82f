/*
 * Decodes the first directory of a TIFF block, and the EXIF and GPS directories it points to, into
 * fields of integers, rationals or bytes. read_directory walks one directory and decode_value
 * turns each entry into a field. A FormatError ends only the directory being read, so the caller
 * gets what came before the damage and no error.
 */
#include "format_core/exif_fields.h"

#include <algorithm>

#include "format_core/exif_ifd.h"
#include "format_core/format_error.h"

namespace quarn {

namespace {

constexpr uint16_t kMaxEntries = 512;
// Longer values are cut, not refused: at most 32768 short integers or 8192 rationals are kept.
constexpr uint64_t kMaxValueBytes = 64 * 1024;

uint64_t element_size(uint16_t type) noexcept {
  switch (type) {
    case exif_type::byte:
    case exif_type::ascii:
    case exif_type::undefined:
      return 1;
    case exif_type::short_integer:
      return 2;
    case exif_type::long_integer:
      return 4;
    case exif_type::rational:
    case exif_type::signed_rational:
      return 8;
    default:
      // Zero marks a type that is not decoded; decode_value must return on it before dividing by
      // the size.
      return 0;
  }
}

// False for a type left out or a value with nothing usable in it.
bool decode_value(ByteView tiff, const IfdEntry& entry, ExifField& field) {
  const uint64_t size = element_size(entry.type);
  if (size == 0) return false;
  ByteView value = ifd_value_bytes(tiff, entry, size);
  value = value.clipped(0, std::min(value.size(), kMaxValueBytes));
  // Rounds down, so a value cut short by the end of the block loses its partial last element: 10
  // bytes of rationals give one.
  const uint64_t count = value.size() / size;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = i * size;
    switch (entry.type) {
      case exif_type::short_integer:
        field.integers.push_back(value.u16_at(at));
        break;
      case exif_type::long_integer:
        field.integers.push_back(value.u32_at(at));
        break;
      case exif_type::rational:
      case exif_type::signed_rational: {
        const bool is_signed = entry.type == exif_type::signed_rational;
        const uint32_t numerator = value.u32_at(at), denominator = value.u32_at(at + 4);
        // One zero denominator discards the whole field, including rationals already decoded,
        // since the caller drops it on false.
        if (denominator == 0) return false;
        // The signed case reinterprets both halves as 32-bit signed values: 0xFFFFFFFF over 2
        // gives -0.5.
        field.rationals.push_back(is_signed ? static_cast<double>(static_cast<int32_t>(numerator)) /
                                                  static_cast<int32_t>(denominator)
                                            : static_cast<double>(numerator) / denominator);
        break;
      }
      default:
        field.bytes.push_back(value.u8_at(at));
    }
  }
  if (entry.type == exif_type::ascii)
    while (!field.bytes.empty() && field.bytes.back() == 0) field.bytes.pop_back();
  return !field.bytes.empty() || !field.integers.empty() || !field.rationals.empty();
}

// The entries of one directory; `pointers` gets the offsets of the EXIF and
// GPS directories when this is IFD0.
std::vector<ExifField> read_directory(ByteView tiff, uint64_t offset, uint32_t* exif_at, uint32_t* gps_at) {
  std::vector<ExifField> fields;
  try {
    for_each_ifd_entry(tiff, offset, kMaxEntries, [&](const IfdEntry& entry) {
      // Taken before decoding, so a pointer is noted even when its entry yields no field.
      if (exif_at && entry.tag == exif_tag::exif_ifd) *exif_at = entry.value_or_offset;
      if (gps_at && entry.tag == exif_tag::gps_ifd) *gps_at = entry.value_or_offset;
      ExifField field{entry.tag, entry.type, {}, {}, {}};
      if (decode_value(tiff, entry, field)) fields.push_back(std::move(field));
      return true;
    });
  } catch (const FormatError&) {
    // keep the entries before the damage
  }
  return fields;
}

}  // namespace

// The first of duplicate tags wins. The pointer refers into the vector and lasts only while that
// is left unchanged.
const ExifField* find_exif_field(const std::vector<ExifField>& fields, uint16_t tag) noexcept {
  for (const ExifField& field : fields)
    if (field.tag == tag) return &field;
  return nullptr;
}

ExifFields read_exif_fields(ByteView tiff) {
  ExifFields result;
  uint32_t ifd0 = 0;
  try {
    ifd0 = first_ifd_offset(tiff);
  } catch (const FormatError&) {
    return result;
  }
  uint32_t exif_at = 0, gps_at = 0;
  result.image = read_directory(tiff, ifd0, &exif_at, &gps_at);
  // A directory pointing back at IFD0 would repeat it.
  if (exif_at != 0 && exif_at != ifd0) result.exif = read_directory(tiff, exif_at, nullptr, nullptr);
  // Zero means no pointer was found. One directory named by both pointers is read only as EXIF.
  if (gps_at != 0 && gps_at != ifd0 && gps_at != exif_at)
    result.gps = read_directory(tiff, gps_at, nullptr, nullptr);
  return result;
}

}  // namespace quarn
