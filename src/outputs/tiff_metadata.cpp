/*
 * Gathers the metadata for a TIFF from a thermal image, preferring the fields of its JPEG source
 * and filling gaps in model, date, focal length and position from the camera's own records. The
 * fallback values are built as the same kind of field the source yields, so whoever writes them
 * need not tell the two apart. Fallback reads go through one wrapper that turns an exception into
 * an empty result, which costs only the part concerned.
 */
#include "outputs/tiff_metadata.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>

#include "flir_sdk/stored_float_text.h"
#include "format_core/exif_ifd.h"

namespace outputs {
namespace {

using quarn::ExifField;
namespace tag = quarn::exif_tag;
namespace type = quarn::exif_type;

constexpr uint16_t kExifVersion = 0x9000;
constexpr uint16_t kGpsVersion = 0;

// The bytes hold the characters without a terminating NUL.
ExifField text_field(uint16_t id, const std::string& text) {
  return ExifField{id, type::ascii, std::vector<uint8_t>(text.begin(), text.end()), {}, {}};
}

ExifField rational_field(uint16_t id, std::vector<double> values) {
  return ExifField{id, type::rational, {}, {}, std::move(values)};
}

ExifField byte_field(uint16_t id, std::vector<uint8_t> bytes) {
  return ExifField{id, type::byte, std::move(bytes), {}, {}};
}

// The source's fields with these tags, in this order.
void copy_fields(const std::vector<ExifField>& from, std::initializer_list<uint16_t> tags,
                 std::vector<ExifField>& to) {
  // A tag the source lacks is passed over, so the result may be shorter than the list.
  for (const uint16_t id : tags)
    if (const ExifField* field = quarn::find_exif_field(from, id)) to.push_back(*field);
}

bool has(const std::vector<ExifField>& fields, uint16_t id) {
  return quarn::find_exif_field(fields, id) != nullptr;
}

// Reads that fail leave their part out: the metadata is a courtesy, the
// temperatures are the file.
template <typename Read>
auto quietly(Read&& read) -> decltype(read()) {
  // The empty result is a value-initialised object of whatever type the read returns; for an
  // optional that means no value, which callers test for.
  try {
    return read();
  } catch (const std::exception&) {
    return {};
  }
}

// A value the camera stores as a float, with that float's digits (81.02,
// not 81.0199966).
double stored_value(float value) {
  // Widening the float directly would carry its binary rounding error into the double; going
  // through the text avoids that.
  return std::strtod(flir_sdk::float_text(value).c_str(), nullptr);
}

// Degrees, minutes and seconds of an angle's magnitude.
std::vector<double> sexagesimal(double degrees) {
  // The sign is dropped here and has to be kept by the caller, as gps_fields_of does with the
  // hemisphere letters.
  degrees = std::fabs(degrees);
  const double whole = std::floor(degrees);
  const double minutes = std::floor((degrees - whole) * 60.0);
  // For 12.5125 the whole part is 12, the minutes are floor(30.75) = 30 and the seconds 1845 -
  // 1800 = 45.
  return {whole, minutes, (degrees - whole) * 3600.0 - minutes * 60.0};
}

// Signs move into the reference fields, since the values are written as unsigned rationals: S, W
// and altitude reference 1 stand for negative numbers.
std::vector<ExifField> gps_fields_of(const flir_sdk::GpsInfo& gps) {
  return {
      byte_field(kGpsVersion, {2, 2, 0, 0}),
      text_field(quarn::gps_tag::latitude_ref, gps.latitude < 0 ? "S" : "N"),
      rational_field(quarn::gps_tag::latitude, sexagesimal(gps.latitude)),
      text_field(quarn::gps_tag::longitude_ref, gps.longitude < 0 ? "W" : "E"),
      rational_field(quarn::gps_tag::longitude, sexagesimal(gps.longitude)),
      byte_field(quarn::gps_tag::altitude_ref, {static_cast<uint8_t>(gps.altitude < 0 ? 1 : 0)}),
      rational_field(quarn::gps_tag::altitude, {std::fabs(stored_value(gps.altitude))}),
  };
}

// EXIF's "YYYY:MM:DD HH:MM:SS" of the camera's local time, its offset
// "+HH:MM" and its milliseconds.
void add_date(const flir_sdk::DateTaken& date, std::vector<ExifField>& exif) {
  // Shifting the seconds by the offset and then splitting them as UTC gives the camera's wall
  // clock whatever the host's time zone: 0 seconds with an offset of 120 minutes becomes 7200, or
  // 02:00.
  const std::time_t local =
      static_cast<std::time_t>(date.utc_seconds + int64_t{date.utc_offset_minutes} * 60);
  std::tm parts{};
  // A time that cannot be split into parts adds none of the three fields.
  if (gmtime_r(&local, &parts) == nullptr) return;
  char text[64];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  exif.push_back(text_field(tag::date_time_original, text));
  // The sign is printed on its own, so the parts must come from the magnitude: -330 gives 330 / 60
  // = 5 and 330 % 60 = 30, hence "-05:30".
  const int offset = std::abs(date.utc_offset_minutes);
  std::snprintf(text, sizeof text, "%c%02d:%02d", date.utc_offset_minutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  exif.push_back(text_field(tag::offset_time_original, text));
  std::snprintf(text, sizeof text, "%03d", date.milliseconds);
  exif.push_back(text_field(tag::sub_sec_time_original, text));
}

// Reverses sexagesimal: 12, 30, 45 gives 12 + 30/60 + 45/3600 = 12.5125. Fewer parts work too, so
// a single decimal number of degrees is taken as it is.
double angle_of(const ExifField& field) {
  double degrees = 0.0, unit = 1.0;
  for (const double part : field.rationals) {
    degrees += part / unit;
    unit *= 60.0;
  }
  return degrees;
}

std::optional<char> reference_letter(const std::vector<ExifField>& gps, uint16_t id) {
  const ExifField* field = quarn::find_exif_field(gps, id);
  if (field == nullptr || field->bytes.empty()) return std::nullopt;
  return static_cast<char>(field->bytes.front());
}

}  // namespace

TiffMetadata tiff_metadata(flir_sdk::ThermalImage& image) {
  const flir_sdk::JpegMetadata& source = image.jpeg_metadata();
  TiffMetadata metadata;
  metadata.xmp = source.xmp;

  copy_fields(source.exif.image, {tag::make, tag::model}, metadata.image);
  // Read once and used twice, for the model here and the focal length below.
  const auto camera = quietly([&] { return image.get_camera_info(); });
  if (!has(metadata.image, tag::model) && camera && !camera->model.empty())
    metadata.image.push_back(text_field(tag::model, camera->model));

  copy_fields(source.exif.exif,
              {kExifVersion, tag::date_time_original, tag::offset_time_original, tag::sub_sec_time_original,
               tag::focal_length, tag::focal_plane_x_resolution, tag::focal_plane_y_resolution,
               tag::focal_plane_resolution_unit},
              metadata.exif);
  if (!has(metadata.exif, tag::date_time_original)) {
    if (const auto date = quietly([&] { return image.get_date_taken(); })) add_date(*date, metadata.exif);
  }
  // A focal length of zero or less is treated as unknown and left out.
  if (!has(metadata.exif, tag::focal_length) && camera && camera->focal_length > 0)
    metadata.exif.push_back(rational_field(tag::focal_length, {stored_value(camera->focal_length)}));

  metadata.gps = gps_fields(image);
  return metadata;
}

// The two origins are never mixed: the source's directory is used whole if it yields a position,
// otherwise the camera's position replaces it. With neither, the source's fields are still
// returned, so what else they hold is kept.
std::vector<ExifField> gps_fields(flir_sdk::ThermalImage& image) {
  const std::vector<ExifField>& own = image.jpeg_metadata().exif.gps;
  if (position_of(own)) return own;
  if (const auto gps = quietly([&] { return image.get_gps_info(); })) return gps_fields_of(*gps);
  return own;
}

std::optional<GeoPosition> position_of(const std::vector<ExifField>& gps) {
  const ExifField* latitude = quarn::find_exif_field(gps, quarn::gps_tag::latitude);
  const ExifField* longitude = quarn::find_exif_field(gps, quarn::gps_tag::longitude);
  // Both coordinates are required, while a missing altitude further down still leaves a valid
  // position.
  if (latitude == nullptr || longitude == nullptr || latitude->rationals.empty() ||
      longitude->rationals.empty())
    return std::nullopt;
  GeoPosition position;
  position.latitude = angle_of(*latitude);
  position.longitude = angle_of(*longitude);
  // An absent reference compares unequal to any letter, so the angle then stays positive, meaning
  // north or east.
  if (reference_letter(gps, quarn::gps_tag::latitude_ref) == 'S') position.latitude = -position.latitude;
  if (reference_letter(gps, quarn::gps_tag::longitude_ref) == 'W') position.longitude = -position.longitude;
  // The comparisons are negated so that NaN fails them as well; "> 90.0" would let it pass.
  if (!(std::fabs(position.latitude) <= 90.0) || !(std::fabs(position.longitude) <= 180.0))
    return std::nullopt;
  if (const ExifField* altitude = quarn::find_exif_field(gps, quarn::gps_tag::altitude);
      altitude && !altitude->rationals.empty()) {
    const ExifField* below = quarn::find_exif_field(gps, quarn::gps_tag::altitude_ref);
    // Only a reference byte of 1 makes the altitude negative; without the field it counts as above
    // sea level.
    const bool negative = below && !below->bytes.empty() && below->bytes.front() == 1;
    position.altitude = negative ? -altitude->rationals.front() : altitude->rationals.front();
  }
  return position;
}

}  // namespace outputs
