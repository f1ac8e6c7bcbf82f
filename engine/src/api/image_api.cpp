// Thermal image: life cycle, opening, size, temperatures and raw counts, unit.
#include <limits>
#include <string>
#include <utility>

#include "api/api_guard.h"
#include "api/image_views.h"
#include "api/thermal_image_object.h"
#include "api/unit_codes.h"
#include "atlas_c_sdk.h"
#include "container/frame_file.h"
#include "core/image_loader.h"
#include "format_core/byte_view.h"
#include "isotherm/image_isotherms.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

namespace {

// The area of a read, checked against the image and the caller's buffer.
struct ReadArea {
  int x, y, width, height;
};

// Turns the optional area into a concrete one and throws unless it can be read in full. A NULL
// area means the whole image. buffer_size counts bytes, not elements: a whole 640x480 image needs
// 307200 * 8 = 2457600 bytes as doubles, and 614400 as raw counts. copy_area has no checks of its
// own and depends on this one having run.
ReadArea checked_area(const quarn::ImageData& data, const ACS_Rectangle* area, size_t buffer_size,
                      size_t element_size, const void* buffer) {
  const ReadArea read = area == nullptr ? ReadArea{0, 0, data.width(), data.height()}
                                        : ReadArea{area->x, area->y, area->width, area->height};
  if (buffer == nullptr) throw EngineError(quarn::ErrorCode::invalid_argument, "buffer is NULL");
  // Tested before the bounds, so a zero or negative size is reported as an invalid argument and
  // not as out of range.
  if (read.width <= 0 || read.height <= 0)
    throw EngineError(quarn::ErrorCode::invalid_argument, "area is empty");
  // Compares the size with the room left instead of adding x and width, since that sum could
  // overflow an int. The tests for negative x and y come first, which keeps the subtractions in
  // range. In an image 640 wide with x = 600, a width of 40 passes and 41 throws.
  if (read.x < 0 || read.y < 0 || read.width > data.width() - read.x ||
      read.height > data.height() - read.y) {
    throw EngineError(quarn::ErrorCode::out_of_range,
                      "area (" + std::to_string(read.x) + ", " + std::to_string(read.y) + ", " +
                          std::to_string(read.width) + ", " + std::to_string(read.height) +
                          ") lies outside the " + std::to_string(data.width()) + "x" +
                          std::to_string(data.height()) + " image");
  }
  const uint64_t needed =
      quarn::checked_byte_count(quarn::checked_byte_count(read.width, read.height), element_size);
  if (buffer_size < needed) {
    throw EngineError(quarn::ErrorCode::invalid_argument, "buffer of " + std::to_string(buffer_size) +
                                                              " bytes is too small; " +
                                                              std::to_string(needed) + " needed");
  }
  return read;
}

// Writes the area row by row with no gaps, whatever the image width. For a 3x2 area at (10, 5),
// out[0] is pixel (10, 5), out[2] is (12, 5) and out[3] is (10, 6). The converter receives the raw
// count of each pixel.
template <typename Value, typename Convert>
void copy_area(const quarn::ImageData& data, const ReadArea& area, Value* out, Convert&& convert) {
  size_t next = 0;
  for (int row = area.y; row < area.y + area.height; ++row) {
    for (int column = area.x; column < area.x + area.width; ++column)
      out[next++] = convert(data.raw_at(column, row));
  }
}

// Only what is decoded is read: a JPEG whole, of an FFF file its first frame.
quarn::ImageData load_image_file(const char* path) {
  const quarn::FrameFile file(path, 1);
  std::vector<uint8_t> bytes;
  try {
    return quarn::load_image(file.read(0, bytes).bytes());
  } catch (const EngineError& error) {
    // Only read errors get the path put in front. The code is kept, so
    // ACS_ThermalImage_isThermalImageFromFile can still recognise them; all other errors pass
    // through unchanged.
    if (error.code() != quarn::ErrorCode::file_read) throw;
    throw EngineError(error.code(), std::string(path) + ": " + error.what());
  }
}

// Last step of both open calls. It takes data that is already decoded, so a file that cannot be
// decoded does not get this far.
void open_data(ACS_ThermalImage* image, quarn::ImageData data) {
  auto& target = require(image, "image");
  target.data = std::move(data);
  // Shapes and view choices belong to the previous file; caches notice the
  // new data by themselves.
  target.measurements = quarn::measure::Collection{};
  quarn::isotherm::forget(target.isotherms);
  // The view is reset field by field, not replaced as a whole. A field added to it later carries
  // over to the next file unless it is reset here too.
  target.view.palette_preset.reset();
  target.view.scale = {};
  // Taken from a fresh ViewSettings so that the default is defined in one place.
  target.view.distribution = quarn::render::ViewSettings{}.distribution;
  target.view.rotation = 0;
  target.view.fusion = {};
}

}  // namespace

extern "C" {

ACS_API ACS_ThermalImage* ACS_ThermalImage_alloc(void) {
  // A new object holds no picture yet. Calls that go through opened() report no_data until
  // something is opened, while those using plain require work already.
  return guarded<ACS_ThermalImage*>(nullptr, [] { return new ACS_ThermalImage_{}; });
}

ACS_API void ACS_ThermalImage_free(ACS_ThermalImage* image) {
  quarn::release(image);
}

ACS_API void ACS_ThermalImage_openFromFile(ACS_ThermalImage* image, const ACS_NativeChar* path) {
  guarded_void([&] {
    require(image, "image");
    if (path == nullptr || *path == '\0')
      throw EngineError(quarn::ErrorCode::invalid_argument, "path is empty");
    // Decode fully before touching the image, so a failed open leaves it as it was.
    open_data(image, load_image_file(path));
  });
}

ACS_API void ACS_ThermalImage_openFromMemory(ACS_ThermalImage* image, const uint8_t* data, size_t size) {
  guarded_void([&] {
    require(image, "image");
    // NULL is accepted together with size 0 and becomes an empty span, so the loader decides how
    // empty input is reported.
    if (data == nullptr && size != 0) throw EngineError(quarn::ErrorCode::invalid_argument, "data is NULL");
    const auto bytes = size == 0 ? std::span<const uint8_t>{} : std::span<const uint8_t>(data, size);
    open_data(image, quarn::load_image(bytes));
  });
}

ACS_API ACS_ThermalImage* ACS_ThermalImage_create(int32_t width, int32_t height) {
  return guarded<ACS_ThermalImage*>(nullptr, [&] {
    // The data is made before the object, so if a size is refused there is no raw pointer to
    // delete.
    auto data = quarn::ImageData::blank(width, height);
    auto* image = new ACS_ThermalImage_{};
    image->data = std::move(data);
    return image;
  });
}

ACS_API bool ACS_ThermalImage_isThermalImageFromFile(const char* utf8Path) {
  return guarded<bool>(false, [&] {
    if (utf8Path == nullptr || *utf8Path == '\0')
      throw EngineError(quarn::ErrorCode::invalid_argument, "path is empty");
    try {
      // Decodes the picture in full and discards it, so the question costs as much as loading the
      // file.
      load_image_file(utf8Path);
      return true;
    } catch (const EngineError& error) {
      // "No" is an answer, not a failure; only an unreadable file is an error.
      const auto code = error.code();
      // A file that is missing or unreadable also returns false, but through guarded as an error.
      // The return value alone does not separate that from "not thermal".
      if (code == quarn::ErrorCode::file_not_found || code == quarn::ErrorCode::file_read) throw;
      return false;
    } catch (const quarn::FormatError&) {
      return false;
    }
  });
}

ACS_API int32_t ACS_ThermalImage_getWidth(const ACS_ThermalImage* image) {
  // Uses require and not opened, so an image without a picture reports width 0 and no error.
  return guarded<int32_t>(0, [&] { return require(image, "image").data.width(); });
}

ACS_API int32_t ACS_ThermalImage_getHeight(const ACS_ThermalImage* image) {
  return guarded<int32_t>(0, [&] { return require(image, "image").data.height(); });
}

ACS_API ACS_ThermalValue ACS_ThermalImage_getValueAt(const ACS_ThermalImage* image, int32_t x, int32_t y) {
  return guarded<ACS_ThermalValue>(ACS_ThermalValue{0.0, 0, 0}, [&] {
    const quarn::ImageData& data = quarn::opened(image);
    // Valid coordinates run from 0 to size - 1: in a 640 wide image x = 639 passes and 640 throws.
    if (x < 0 || y < 0 || x >= data.width() || y >= data.height()) {
      throw EngineError(quarn::ErrorCode::out_of_range,
                        "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " +
                            std::to_string(data.width()) + "x" + std::to_string(data.height()) + " image");
    }
    // A temperature that is not finite is still returned, with the last field 0 instead of 1.
    return quarn::thermal_value(data.temperature_at(x, y), data);
  });
}

ACS_API void ACS_ThermalImage_getValues(const ACS_ThermalImage* image, double* buffer, size_t bufferSize,
                                        const ACS_Rectangle* area) {
  guarded_void([&] {
    const quarn::ImageData& data = quarn::opened(image);
    const ReadArea read = checked_area(data, area, bufferSize, sizeof(double), buffer);
    // The table is fetched once and indexed by raw count, so each pixel costs one lookup. The
    // index is not checked, so the table needs an entry for each count that occurs in the image.
    const std::vector<double>& table = data.temperature_table();
    copy_area(data, read, buffer, [&](uint16_t raw) { return table[raw]; });
  });
}

ACS_API void ACS_ThermalImage_getRawValues(const ACS_ThermalImage* image, uint16_t* buffer, size_t bufferSize,
                                           const ACS_Rectangle* area) {
  guarded_void([&] {
    const quarn::ImageData& data = quarn::opened(image);
    const ReadArea read = checked_area(data, area, bufferSize, sizeof(uint16_t), buffer);
    copy_area(data, read, buffer, [](uint16_t raw) { return raw; });
  });
}

ACS_API void ACS_ThermalImage_setTemperatureUnit(ACS_ThermalImage* image, int32_t unit) {
  // The number is converted before set_unit runs, so if the conversion throws, the unit stays as
  // it was.
  guarded_void([&] { require(image, "image").data.set_unit(quarn::temperature_unit_from_code(unit)); });
}

ACS_API int32_t ACS_ThermalImage_getTemperatureUnit(const ACS_ThermalImage* image) {
  return guarded<int32_t>(ACS_CELSIUS,
                          [&] { return quarn::to_interface_code(require(image, "image").data.unit()); });
}

}  // extern "C"
