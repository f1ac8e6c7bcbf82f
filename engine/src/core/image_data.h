// Radiometric content of one image: what a file reader filled in, the
// parameters the user changed since, and the cached raw -> temperature table.
//
// Contract for the rest of the engine (rendering, measurements, saving):
//
// Raw counts
//   width() x height() 16-bit counts, row-major, top row first (raw()).
//   They are the source of truth and change only through replace_raw or
//   replace_frame (a sequence's next frame); everything else is derived from
//   them through the tables below.
//
// Generation
//   generation()             a number no other image object has had, taken
//                            when the object is made (every open or create)
//                            and taken anew by replace_raw and replace_frame. Caches of what is
//                            derived from the counts or the records (histogram,
//                            decoded photo, MSX detail) key on it; a copy of
//                            the object keeps it, as its content is the same.
//
// Temperatures (always in the current unit(), Celsius after opening)
//   temperature_table()      65,536 doubles: entry r is the temperature of raw
//                            count r with the current parameters and unit.
//                            Built on first use, rebuilt only after a change
//                            of parameters, calibration or unit. The reference
//                            stays valid until the next non-const call.
//   table_revision()         changes whenever the table's contents may change;
//                            a cache keyed on raw->colour can compare it.
//   raw_to_temperature(r)    one value, r need not be an integer (span ends).
//   temperature_to_raw(t)    inverse of the above (may leave 0..65535).
//   Invalid pixels (signal outside the Planck curve) give NaN.
//
// Stored span
//   stored_span(): the camera's colour scale from the camera-info record, as
//   raw counts (level = centre, span = width); absent when the record has
//   none. Scale ends in the current unit are
//   raw_to_temperature(level -/+ span / 2).
//
// Records for the renderer, measurement and saving code
//   fff().records            every FFF record in directory order with its
//                            directory fields and exact bytes (saving writes
//                            them back, re-encoding only what it changed).
//   visual_image()           the embedded visual photo: the file bytes of the
//                            JPEG or PNG found in record 0x0E after its 32-byte
//                            geometry header (empty span when there is none).
//                            Not decoded here: the renderer decodes it when a
//                            fusion mode needs it. A PNG photo holds Y, Cb, Cr
//                            in its three channels.
//   palette_record()         bytes of the palette record (0x22), undecoded
//                            (the renderer owns the palette codec); empty when
//                            there is none.
//   pip_alignment()          the PiP/alignment record (0x2A), decoded here.
//   measurement_record()     bytes of the measurement record (0x21), undecoded.
//   source()                 the container the image came from and its EXIF segments
//                            (EXIF and main JPEG for a save that keeps them).
//
// Not thread-safe: the caches are filled by const calls, so one image is
// used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "container/exif_summary.h"
#include "container/fff_block.h"
#include "core/image_statistics.h"
#include "radiometry/calibration.h"
#include "radiometry/object_parameters.h"
#include "radiometry/radiometric_model.h"
#include "radiometry/temperature_unit.h"
#include "records/camera_info.h"
#include "records/gps_info.h"
#include "records/pip_alignment.h"
#include "records/raw_data_decoder.h"
#include "records/voice_annotation.h"

namespace quarn {

struct StoredSpan {
  double level = 0.0;  // raw counts
  double span = 0.0;   // raw counts
};

enum class SourceKind { created, radiometric_jpeg, fff };

struct SourceFile {
  SourceKind kind = SourceKind::created;
  // The JPEG's EXIF APP1 segments, marker included, kept for saving; the
  // rest of the file is not held (its FLIR data is decoded, its preview is
  // rendered afresh on save).
  std::vector<std::vector<uint8_t>> exif_segments;
};

// Everything a file reader hands over.
struct DecodedFile {
  SourceFile source;
  FffBlock fff;
  CameraInfo camera;
  RawImage raw;
  ExifSummary exif;
};

class ImageData {
 public:
  ImageData() = default;

  // An image of the given size for ACS_ThermalImage_create: the camera
  // constants of default_calibration(), default object parameters
  // (emissivity 0.95, 1 m, 20 C surroundings, 50 % humidity, no window) and
  // every pixel at the count that reads 20 C. Throws
  // EngineError(ErrorCode::invalid_argument) for a side <= 0 or > kMaxRawSide.
  static ImageData blank(int width, int height);

  // Builds the image from a decoded file and decodes the optional records
  // (GPS, PiP, voice). The raw image must be non-empty.
  static ImageData from_decoded(DecodedFile file);

  // Camera constants for images that carry none (radiometry/calibration.h).
  static Calibration default_calibration() noexcept { return kDefaultCalibration; }

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  const std::vector<uint16_t>& raw() const noexcept { return raw_; }
  // Overwrites the counts with another frame of the same size, in place, and
  // takes a new generation. Throws EngineError(ErrorCode::invalid_argument) when
  // `counts` does not hold width() x height() values.
  void replace_raw(std::span<const uint16_t> counts);
  // Makes this image the next frame of a sequence: counts, size, records,
  // camera information and parameters all come from `frame`, only the unit
  // stays. Buffers are swapped, not copied: `frame` receives the old ones for
  // decoding the frame after (no allocation per frame once warm). The
  // temperature table is kept when the frame's constants and parameters
  // equal the previous frame's. Takes a new generation. Throws
  // EngineError(ErrorCode::internal) for an inconsistent raw image, changing nothing.
  void replace_frame(DecodedFile& frame);
  uint64_t generation() const noexcept { return generation_; }
  // Unchecked: callers check 0 <= x < width, 0 <= y < height.
  uint16_t raw_at(int x, int y) const noexcept { return raw_[static_cast<size_t>(y) * width_ + x]; }

  TemperatureUnit unit() const noexcept { return unit_; }
  void set_unit(TemperatureUnit unit);

  const ObjectParameters& parameters() const noexcept { return parameters_; }
  // Throws EngineError(ErrorCode::out_of_range) for values the model cannot use
  // (emissivity or transmission <= 0 or > 1, negative distance, humidity
  // outside 0..1, temperatures <= 0 K), checking only the fields that change;
  // the old parameters then stay.
  void set_parameters(const ObjectParameters& parameters);
  const Calibration& calibration() const noexcept { return calibration_; }
  // Atmospheric transmission of the current parameters (0..1).
  double atmospheric_transmission() const;

  const std::vector<double>& temperature_table() const;
  uint64_t table_revision() const noexcept { return revision_; }
  double raw_to_temperature(double raw) const;
  double temperature_to_raw(double temperature) const;
  double temperature_at(int x, int y) const { return temperature_table()[raw_at(x, y)]; }

  // Statistics of all pixels in the current unit, computed on first use
  // after each change of the table or the counts. Throws EngineError(ErrorCode::no_data) when
  // no pixel has a temperature.
  const ImageStatistics& statistics() const;
  // Pixels per raw count over the counts the image holds: entry i counts
  // raw value raw_histogram_first() + i. Built on first use after loading or
  // replace_raw; spanning only the present counts keeps it a few pages.
  const std::vector<uint32_t>& raw_histogram() const;
  uint16_t raw_histogram_first() const {
    raw_histogram();
    return histogram_first_;
  }

  std::optional<StoredSpan> stored_span() const noexcept;

  const CameraInfo& camera() const noexcept { return camera_; }
  const std::optional<GpsInfo>& gps() const noexcept { return gps_; }
  const std::optional<VoiceAnnotation>& voice_annotation() const noexcept { return voice_; }
  const std::optional<PipAlignment>& pip_alignment() const noexcept { return pip_; }
  std::span<const uint8_t> visual_image() const noexcept;
  std::span<const uint8_t> palette_record() const noexcept;
  std::span<const uint8_t> measurement_record() const noexcept;
  // Focal length of the thermal lens in mm from the file's EXIF, 0 when unknown.
  double focal_length_mm() const noexcept { return focal_length_mm_; }
  // The software that wrote the file: EXIF Software of a radiometric JPEG,
  // else the FFF creator, else the camera's software field.
  const std::string& program_version() const noexcept { return program_version_; }

  const FffBlock& fff() const noexcept { return fff_; }
  FffBlock& fff() noexcept { return fff_; }
  const SourceFile& source() const noexcept { return source_; }

 private:
  void parameters_changed();
  static uint64_t next_generation() noexcept;

  int width_ = 0;
  int height_ = 0;
  std::vector<uint16_t> raw_;
  TemperatureUnit unit_ = TemperatureUnit::celsius;
  ObjectParameters parameters_;
  Calibration calibration_ = default_calibration();
  CameraInfo camera_;
  std::optional<GpsInfo> gps_;
  std::optional<VoiceAnnotation> voice_;
  std::optional<PipAlignment> pip_;
  double focal_length_mm_ = 0.0;
  std::string program_version_;
  RadiometricModel model_{calibration_, parameters_};
  FffBlock fff_;
  SourceFile source_;

  mutable std::shared_ptr<const std::vector<double>> table_;  // null = must be looked up
  mutable std::vector<uint32_t> histogram_;
  mutable uint16_t histogram_first_ = 0;
  mutable std::optional<ImageStatistics> statistics_;
  mutable uint64_t statistics_revision_ = 0;
  uint64_t revision_ = 1;
  uint64_t generation_ = next_generation();
};

}  // namespace quarn
