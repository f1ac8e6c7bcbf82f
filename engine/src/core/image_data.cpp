/*
 * Holds one image's raw counts, parameters and records, and derives temperatures, histogram and
 * statistics from them on demand. A decoded frame enters through replace_frame, which from_decoded
 * uses as well. Two counters drive the caches: generation_ changes with the counts, revision_ with
 * the parameters, calibration or unit. A change of counts clears histogram and statistics
 * directly, while a new revision drops the table and makes statistics() recompute.
 */
#include "core/image_data.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "core/raw_counts.h"
#include "radiometry/temperature_table_cache.h"
#include "records/small_record_decoders.h"

namespace quarn {

namespace {

constexpr uint64_t kImageGeometrySize = 0x20;

void require_in(bool ok, const char* what) {
  if (!ok) throw EngineError(ErrorCode::out_of_range, what);
}

bool valid_temperature(double kelvin) {
  return kelvin > 0.0 && std::isfinite(kelvin);
}

// Only the fields being changed are checked: a file may carry odd values of
// its own, which must not block changing another parameter.
void validate_changes(const ObjectParameters& old, const ObjectParameters& p) {
  if (p.emissivity != old.emissivity) {
    // The conditions state what is allowed, so a NaN, which fails every comparison, is rejected as
    // well.
    require_in(p.emissivity > 0.0 && p.emissivity <= 1.0, "emissivity must be above 0 and at most 1");
  }
  if (p.distance_m != old.distance_m) {
    require_in(p.distance_m >= 0.0 && std::isfinite(p.distance_m), "object distance must be 0 or more");
  }
  if (p.relative_humidity != old.relative_humidity) {
    require_in(p.relative_humidity >= 0.0 && p.relative_humidity <= 1.0, "relative humidity must be 0..1");
  }
  if (p.window_transmission != old.window_transmission) {
    require_in(p.window_transmission > 0.0 && p.window_transmission <= 1.0,
               "external optics transmission must be above 0 and at most 1");
  }
  if (p.reflected_k != old.reflected_k || p.atmospheric_k != old.atmospheric_k ||
      p.window_k != old.window_k) {
    require_in(valid_temperature(p.reflected_k) && valid_temperature(p.atmospheric_k) &&
                   valid_temperature(p.window_k),
               "temperature must be above absolute zero");
  }
}

// The first non-empty source wins: EXIF software, then the FFF creator, then the camera record,
// whose field may itself be empty.
std::string choose_program_version(const DecodedFile& file) {
  if (!file.exif.software.empty()) return file.exif.software;
  if (!file.fff.creator.empty()) return file.fff.creator;
  return file.camera.software;
}

// A missing record and an empty one both come back as an empty span, which points into the block
// and lives no longer than its bytes.
std::span<const uint8_t> record_bytes(const FffBlock& fff, uint16_t type) noexcept {
  const FffRecord* record = fff.find(type);
  return record == nullptr ? std::span<const uint8_t>{} : std::span<const uint8_t>(record->bytes);
}

}  // namespace

ImageData ImageData::blank(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxRawSide || height > kMaxRawSide) {
    throw EngineError(ErrorCode::invalid_argument, "image size " + std::to_string(width) + "x" +
                                                       std::to_string(height) + " is not allowed");
  }
  ImageData image;
  image.width_ = width;
  image.height_ = height;
  // The fresh image's model uses the default calibration and parameters, so every pixel gets the
  // count nearest to 20 C under them.
  const double room = image.model_.kelvin_to_raw(kZeroCelsiusInKelvin + 20.0);
  image.raw_.assign(static_cast<size_t>(width) * height, static_cast<uint16_t>(std::lround(room)));
  image.camera_.width = width;
  image.camera_.height = height;
  // The camera record gets the same parameters and calibration as the image, so the two agree from
  // the start.
  image.camera_.parameters = image.parameters_;
  image.camera_.calibration = image.calibration_;
  return image;
}

ImageData ImageData::from_decoded(DecodedFile file) {
  ImageData image;
  image.replace_frame(file);
  return image;
}

void ImageData::replace_frame(DecodedFile& frame) {
  // The sides are checked first, so the casts and the product below work on positive numbers.
  if (frame.raw.width <= 0 || frame.raw.height <= 0 ||
      frame.raw.counts.size() != static_cast<size_t>(frame.raw.width) * frame.raw.height) {
    throw EngineError(ErrorCode::internal, "decoded raw image is inconsistent");
  }
  // Optional records first: a decoder that throws leaves this image as it was.
  std::optional<GpsInfo> gps;
  std::optional<PipAlignment> pip;
  std::optional<VoiceAnnotation> voice;
  if (const FffRecord* record = frame.fff.find(fff_type::gps_info)) gps = decode_gps(ByteView(record->bytes));
  if (const FffRecord* record = frame.fff.find(fff_type::picture_in_picture))
    pip = decode_pip(ByteView(record->bytes));
  if (const FffRecord* record = frame.fff.find(fff_type::voice_annotation))
    voice = decode_voice_annotation(ByteView(record->bytes));

  // Compared before the members are overwritten below. A null table also counts as a change, so a
  // new image always goes through parameters_changed, even with default values.
  const bool same_model =
      frame.camera.parameters == parameters_ && frame.camera.calibration == calibration_ && table_ != nullptr;
  width_ = frame.raw.width;
  height_ = frame.raw.height;
  // The swap leaves the previous counts in the caller's frame, whose storage the next decode can
  // reuse.
  raw_.swap(frame.raw.counts);
  parameters_ = frame.camera.parameters;
  calibration_ = frame.camera.calibration;
  program_version_ = choose_program_version(frame);
  focal_length_mm_ = frame.exif.focal_length_mm;
  gps_ = std::move(gps);
  pip_ = std::move(pip);
  voice_ = std::move(voice);
  std::swap(camera_, frame.camera);
  std::swap(fff_, frame.fff);
  std::swap(source_, frame.source);
  // Cleared even when the model is unchanged: revision_ then stays the same, and statistics()
  // would otherwise return the previous frame's values.
  histogram_.clear();
  statistics_.reset();
  generation_ = next_generation();
  if (!same_model) parameters_changed();
}

// The counter is shared by all images and atomic, so images made on different threads still get
// different numbers. The first one handed out is 1.
uint64_t ImageData::next_generation() noexcept {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

void ImageData::replace_raw(std::span<const uint16_t> counts) {
  // Checked before anything is written, so a frame of the wrong size leaves counts and caches
  // untouched.
  if (counts.size() != raw_.size()) {
    throw EngineError(ErrorCode::invalid_argument,
                      "a frame of " + std::to_string(counts.size()) + " counts cannot replace the " +
                          std::to_string(width_) + "x" + std::to_string(height_) + " image's counts");
  }
  std::copy(counts.begin(), counts.end(), raw_.begin());
  histogram_.clear();
  // New counts do not change revision_, so the statistics must be dropped here; the temperature
  // table depends on no pixel and stays.
  statistics_.reset();
  generation_ = next_generation();
}

void ImageData::set_unit(TemperatureUnit unit) {
  if (unit == unit_) return;
  unit_ = unit;
  // The model works in kelvin and needs no rebuild; only the table holds values in the chosen
  // unit.
  table_.reset();
  ++revision_;
}

void ImageData::set_parameters(const ObjectParameters& parameters) {
  if (parameters == parameters_) return;
  // Validation runs before the assignment, so a throw keeps the old parameters, model and table.
  validate_changes(parameters_, parameters);
  parameters_ = parameters;
  parameters_changed();
}

// Call this after calibration_ or parameters_ has been assigned: the model is rebuilt from both,
// and the table is looked up again on next use.
void ImageData::parameters_changed() {
  model_ = RadiometricModel(calibration_, parameters_);
  table_.reset();
  ++revision_;
}

double ImageData::atmospheric_transmission() const {
  return model_.atmospheric_transmission();
}

const std::vector<double>& ImageData::temperature_table() const {
  // The table comes from a shared cache keyed by calibration, parameters and unit. This image
  // holds it by shared pointer to const, so it must not be modified through here.
  if (table_ == nullptr) table_ = shared_temperature_table(calibration_, parameters_, unit_);
  return *table_;
}

double ImageData::raw_to_temperature(double raw) const {
  return kelvin_to_unit(model_.raw_to_kelvin(raw), unit_);
}

double ImageData::temperature_to_raw(double temperature) const {
  return model_.kelvin_to_raw(unit_to_kelvin(temperature, unit_));
}

const std::vector<uint32_t>& ImageData::raw_histogram() const {
  // An empty histogram means not built yet. With a lowest count of 12000, histogram_first_ is
  // 12000 and entry 10 counts the pixels at 12010.
  if (histogram_.empty() && !raw_.empty()) {
    const RawRange range = raw_range(raw_);
    histogram_first_ = range.low;
    histogram_ = count_raw(raw_, range);
  }
  return histogram_;
}

const ImageStatistics& ImageData::statistics() const {
  // The revision check catches parameter and unit changes, the empty optional catches new counts.
  // If the computation throws, the old revision stays noted and the next call tries again.
  if (!statistics_ || statistics_revision_ != revision_) {
    statistics_ = compute_statistics(*this);
    statistics_revision_ = revision_;
  }
  return *statistics_;
}

std::optional<StoredSpan> ImageData::stored_span() const noexcept {
  // A span of 0 is taken as no stored scale, whatever the level says.
  if (camera_.display_span == 0) return std::nullopt;
  return StoredSpan{static_cast<double>(camera_.display_level), static_cast<double>(camera_.display_span)};
}

std::span<const uint8_t> ImageData::visual_image() const noexcept {
  const auto record = record_bytes(fff_, fff_type::embedded_image);
  // A record of 32 bytes or less holds no photo after its geometry header; one of 33 bytes would
  // give a one-byte span.
  if (record.size() <= kImageGeometrySize) return {};
  return record.subspan(kImageGeometrySize);
}

std::span<const uint8_t> ImageData::palette_record() const noexcept {
  return record_bytes(fff_, fff_type::palette_info);
}

std::span<const uint8_t> ImageData::measurement_record() const noexcept {
  return record_bytes(fff_, fff_type::measurement_info);
}

}  // namespace quarn
