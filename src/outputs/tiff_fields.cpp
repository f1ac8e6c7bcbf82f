/*
 * Matches each decoded EXIF field with libtiff's definition of its tag and passes the value in the
 * C type that definition asks for. TIFFSetField is variadic, so the compiler cannot catch or
 * convert an argument of the wrong width or a missing count; the kind of value, the storage size
 * and the count are settled before the call. A field that does not match is skipped and the
 * following ones are still tried.
 */
#include "outputs/tiff_fields.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "format_core/exif_ifd.h"

namespace outputs {
namespace {

bool is_integer(TIFFDataType type) {
  return type == TIFF_SHORT || type == TIFF_LONG;
}

bool is_rational(TIFFDataType type) {
  return type == TIFF_RATIONAL || type == TIFF_SRATIONAL;
}

bool is_bytes(TIFFDataType type) {
  return type == TIFF_BYTE || type == TIFF_UNDEFINED;
}

// The values as an array of libtiff's storage type for the tag.
template <typename T, typename From>
std::vector<T> converted(const std::vector<From>& values) {
  return std::vector<T>(values.begin(), values.end());
}

// libtiff takes an array through a pointer (after its count when the tag
// passes one), a single value by value.
template <typename T>
int set_values(TIFF* tiff, const TIFFField* definition, uint32_t tag, const std::vector<T>& values) {
  const int fixed = TIFFFieldWriteCount(definition);
  if (TIFFFieldPassCount(definition)) {
    // The definition decides the width of the count argument: TIFF_VARIABLE2 tags read 32 bits,
    // the others a 16-bit count passed as int, so longer arrays are refused.
    if (fixed == TIFF_VARIABLE2)
      return TIFFSetField(tiff, tag, static_cast<uint32_t>(values.size()), values.data());
    if (values.size() > std::numeric_limits<uint16_t>::max()) return 0;
    return TIFFSetField(tiff, tag, static_cast<int>(values.size()), values.data());
  }
  // A fixed count must match exactly because libtiff reads that many elements from the pointer:
  // two values for a tag defined with three would be read past their end.
  if (fixed > 1)
    return values.size() == static_cast<size_t>(fixed) ? TIFFSetField(tiff, tag, values.data()) : 0;
  if (values.size() != 1) return 0;
  // The casts spell out the variadic promotions: a float travels as double and a 16-bit value as
  // int, while a 32-bit value keeps its width.
  if constexpr (std::is_floating_point_v<T>)
    return TIFFSetField(tiff, tag, static_cast<double>(values.front()));
  else if constexpr (sizeof(T) == 4)
    return TIFFSetField(tiff, tag, static_cast<uint32_t>(values.front()));
  else
    return TIFFSetField(tiff, tag, static_cast<int>(values.front()));
}

}  // namespace

bool set_exif_field(TIFF* tiff, const quarn::ExifField& field) {
  const TIFFField* definition = TIFFFindField(tiff, field.tag, TIFF_ANY);
  // An anonymous definition is one libtiff made up for a tag it does not know, so it says nothing
  // reliable about the value's form.
  if (definition == nullptr || TIFFFieldIsAnonymous(definition)) return false;
  const TIFFDataType type = TIFFFieldDataType(definition);
  const int size = TIFFFieldSetGetSize(definition);
  if (type == TIFF_ASCII) {
    if (field.type != quarn::exif_type::ascii) return false;
    const std::string text = field.text();
    // Where the tag takes a count, it includes the terminating NUL.
    if (TIFFFieldPassCount(definition))
      return TIFFSetField(tiff, field.tag, static_cast<uint32_t>(text.size() + 1), text.c_str()) == 1;
    return TIFFSetField(tiff, field.tag, text.c_str()) == 1;
  }
  if (is_bytes(type) && !field.bytes.empty() && size == 1)
    return set_values(tiff, definition, field.tag, field.bytes) == 1;
  if (is_integer(type) && !field.integers.empty()) {
    // The size is that of one element in libtiff's memory, not in the file, and selects the array
    // type to hand over.
    if (size == 2) return set_values(tiff, definition, field.tag, converted<uint16_t>(field.integers)) == 1;
    if (size == 4) return set_values(tiff, definition, field.tag, field.integers) == 1;
  }
  if (is_rational(type) && !field.rationals.empty()) {
    // libtiff refuses to write a negative unsigned rational, and with it the whole directory.
    if (type == TIFF_RATIONAL &&
        std::any_of(field.rationals.begin(), field.rationals.end(), [](double v) { return v < 0; }))
      return false;
    // Rationals are held as float or double depending on the tag; passing the other one would make
    // libtiff misread the array.
    if (size == 4) return set_values(tiff, definition, field.tag, converted<float>(field.rationals)) == 1;
    if (size == 8) return set_values(tiff, definition, field.tag, field.rationals) == 1;
  }
  return false;
}

void set_exif_fields(TIFF* tiff, const std::vector<quarn::ExifField>& fields) {
  // The result is dropped on purpose of the loop: one refused field does not stop the rest.
  for (const quarn::ExifField& field : fields) set_exif_field(tiff, field);
}

}  // namespace outputs
