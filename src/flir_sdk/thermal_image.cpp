// Construction, release, size, temperatures and statistics of ThermalImage.
#include "flir_sdk/thermal_image.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/image_file.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

// A file path that is not empty wins: width and height are then ignored. Both branches that obtain
// a handle release it themselves on failure, because the destructor does not run for an object
// whose constructor threw.
ThermalImage::ThermalImage(const std::optional<std::string>& file_path, int32_t width, int32_t height)
    : _file_path(file_path) {
  if (file_path && !file_path->empty()) {
    _ptr = sdk().ACS_ThermalImage_alloc();
    if (_ptr == nullptr) throw FLIRSDKError("Failed to allocate ThermalImage");
    try {
      // The one read of the file: the engine gets the bytes, the access
      // layer keeps what it parses from them itself.
      FileBytes bytes;
      try {
        bytes = read_image_file(*file_path);
      } catch (const FLIRSDKError& e) {
        // Rethrown with the path in front and the original code kept, so callers can still tell
        // failures apart by code.
        throw FLIRSDKError("Opening " + *file_path + ": " + e.what(), e.code());
      }
      sdk().ACS_ThermalImage_openFromMemory(_ptr, bytes.data(), bytes.size());
      _check_error("Opening " + *file_path);
      // Parsed only after the engine has accepted the bytes, so a file it rejects ends with the
      // engine's error.
      _file_facts = ImageFileFacts::from_file(bytes);
    } catch (...) {
      _release_handles();  // a failed construction leaves nothing behind
      throw;
    }
  } else if (width > 0 && height > 0) {
    _ptr = sdk().ACS_ThermalImage_create(width, height);
    if (_ptr == nullptr) throw FLIRSDKError("Failed to create ThermalImage");
    try {
      _check_error("Creating ThermalImage");
    } catch (...) {
      _release_handles();
      throw;
    }
  } else {
    throw std::invalid_argument("Provide file_path or width/height");
  }
}

// No file facts are set here, so source_format() has no value and the text annotation and
// MeterLink getters ask the engine for their records.
ThermalImage::ThermalImage(ACS_ThermalImage* borrowed, BorrowTag) : _ptr(borrowed), _owns_ptr(false) {}

ThermalImage::~ThermalImage() {
  _release_handles();
}

// Each raw handle is exchanged for null, so only one of the two objects can free it and the source
// reports is_open() as false. _owns_ptr travels with the handle: a borrowed image stays borrowed
// after the move.
ThermalImage::ThermalImage(ThermalImage&& other) noexcept
    : _ptr(std::exchange(other._ptr, nullptr)),
      _owns_ptr(other._owns_ptr),
      _colorizer_ptr(std::exchange(other._colorizer_ptr, nullptr)),
      _colorizer_view(std::exchange(other._colorizer_view, nullptr)),
      _renderer_ptr(std::exchange(other._renderer_ptr, nullptr)),
      _file_path(std::move(other._file_path)),
      _file_facts(std::move(other._file_facts)),
      _iso_list_cache(std::exchange(other._iso_list_cache, nullptr)) {}

// The old handles are released before the members are overwritten, or they would leak. The release
// also reads _owns_ptr, so it must run before that flag is replaced. Without the self test, an
// image assigned to itself would free its own handles.
ThermalImage& ThermalImage::operator=(ThermalImage&& other) noexcept {
  if (this != &other) {
    _release_handles();
    _ptr = std::exchange(other._ptr, nullptr);
    _owns_ptr = other._owns_ptr;
    _colorizer_ptr = std::exchange(other._colorizer_ptr, nullptr);
    _colorizer_view = std::exchange(other._colorizer_view, nullptr);
    _renderer_ptr = std::exchange(other._renderer_ptr, nullptr);
    _file_path = std::move(other._file_path);
    _file_facts = std::move(other._file_facts);
    _iso_list_cache = std::exchange(other._iso_list_cache, nullptr);
  }
  return *this;
}

void ThermalImage::close() {
  _release_handles();
}

// Each step has its own try block, so a throw in one still lets the later ones run. The image goes
// last, after the objects made from it. Members are set to null before the free function is
// entered, so a second call finds nothing left to free.
void ThermalImage::_release_handles() noexcept {
  // A stand-in of a function the library lacks throws; releasing must not.
  try {
    if (_iso_list_cache != nullptr) sdk().ACS_ListIsotherm_free(std::exchange(_iso_list_cache, nullptr));
  } catch (...) {
  }
  try {
    // Both point into the colorizer, so they are cleared along with it and cannot dangle.
    _renderer_ptr = nullptr;
    _colorizer_view = nullptr;
    if (_colorizer_ptr != nullptr) sdk().ACS_ImageColorizer_free(std::exchange(_colorizer_ptr, nullptr));
  } catch (...) {
  }
  try {
    ACS_ThermalImage* image = std::exchange(_ptr, nullptr);
    if (image != nullptr && _owns_ptr) sdk().ACS_ThermalImage_free(image);
  } catch (...) {
  }
}

int32_t ThermalImage::width() const {
  return sdk().ACS_ThermalImage_getWidth(_ptr);
}

int32_t ThermalImage::height() const {
  return sdk().ACS_ThermalImage_getHeight(_ptr);
}

bool ThermalImage::is_thermal_image(const std::string& file_path) {
  return sdk().ACS_ThermalImage_isThermalImageFromFile(file_path.c_str());
}

double ThermalImage::get_temperature_at(int32_t x, int32_t y) {
  const ACS_ThermalValue value = sdk().ACS_ThermalImage_getValueAt(_ptr, x, y);
  _check_error("getValueAt(" + std::to_string(x) + ", " + std::to_string(y) + ")");
  return value.value;
}

TemperatureMatrix ThermalImage::get_temperature_matrix(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Zero stands for the full size, not for what remains after x or y. On a 640 x 480 image the
  // defaults ask for all 307200 values.
  if (width == 0) width = this->width();
  if (height == 0) height = this->height();
  // Must come before the buffer is sized: cast to size_t, a negative number would turn into a huge
  // one.
  if (width < 0 || height < 0) throw std::invalid_argument("Temperature area must not have a negative size");
  const ACS_Rectangle area{x, y, width, height};
  std::vector<double> buffer(static_cast<size_t>(width) * static_cast<size_t>(height));
  // The engine takes the capacity in bytes, not in values: a 4 x 3 area has 12 values, so 96 bytes
  // are passed.
  sdk().ACS_ThermalImage_getValues(_ptr, buffer.data(), buffer.size() * sizeof(double), &area);
  _check_error("getValues");
  // Height comes first because the matrix takes rows before columns.
  return TemperatureMatrix(height, width, std::move(buffer));
}

ImageStatistics ThermalImage::get_statistics() {
  // The engine's statistics, computed once per change over its raw
  // histogram; no matrix crosses the boundary.
  const ACS_ImageStatistics* stats = sdk().ACS_ThermalImage_getStatistics(_ptr);
  ImageStatistics result;
  // This code has to be recognised before _check_error, which would treat it as a failure. The
  // stats pointer is not used on this path.
  if (sdk().ACS_getLastError().code == ACS_ERR_NO_DATA) {
    // No pixel has a temperature: no failure here.
    if (width() <= 0 || height() <= 0) throw FLIRSDKError("getStatistics: the image has no pixels");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    result.min_temp = result.max_temp = result.avg_temp = result.std_dev = nan;
    // Every pixel counts as invalid here: 76800 for a 320 x 240 image. The hot and cold spots keep
    // their default values.
    result.invalid_pixels = static_cast<size_t>(width()) * static_cast<size_t>(height());
    return result;
  }
  // Any other error throws here, before stats is handed to the getters below.
  _check_error("getStatistics");
  const ACS_Point hot = sdk().ACS_ImageStatistics_getHotSpot(stats);
  const ACS_Point cold = sdk().ACS_ImageStatistics_getColdSpot(stats);
  result.hot_spot = {hot.x, hot.y};
  result.cold_spot = {cold.x, cold.y};
  result.min_temp = sdk().ACS_ImageStatistics_getMin(stats).value;
  result.max_temp = sdk().ACS_ImageStatistics_getMax(stats).value;
  result.avg_temp = sdk().ACS_ImageStatistics_getAverage(stats).value;
  result.std_dev = sdk().ACS_ImageStatistics_getStandardDeviation(stats).value;
  result.invalid_pixels = sdk().ACS_ImageStatistics_getInvalidPixelCount(stats);
  result.out_of_range_pixels = sdk().ACS_ImageStatistics_getOutOfRangePixelCount(stats);
  return result;
}

std::vector<std::string> ThermalImage::warnings() {
  ACS_String* text = sdk().ACS_ThermalImage_getWarnings(_ptr);
  _check_error("getWarnings");
  std::vector<std::string> lines = take_sdk_lines(text);
  // A file of one frame with a damaged one behind it (a recording tells
  // its damage through its player).
  if (!_file_facts.frames_end_early.empty() && !_file_facts.recording)
    lines.push_back("the frames end before the file does, after frame 0: " + _file_facts.frames_end_early);
  return lines;
}

void ThermalImage::set_temperature_unit(TemperatureUnit unit) {
  sdk().ACS_ThermalImage_setTemperatureUnit(_ptr, code_of(unit));
  _check_error("setTemperatureUnit");
}

// Returns the engine's plain code, whereas the setter takes the enum and converts it with code_of.
int32_t ThermalImage::get_temperature_unit() const {
  return sdk().ACS_ThermalImage_getTemperatureUnit(_ptr);
}

}  // namespace flir_sdk
