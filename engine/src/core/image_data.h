// Radiometric content of one image: what a file reader filled in, the
// parameters the user changed since, and the cached raw -> temperature table.
//
// Contract for the rest of the engine (rendering, measurements, saving):
//
// Raw counts
//   width() x height() 16-bit counts, row-major, top row first (raw()).
//   They are the source of truth and never change after loading; everything
//   else is derived from them through the tables below.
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
//   source()                 the container the image came from and its bytes
//                            (EXIF and main JPEG for a save that keeps them).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "container/fff_block.h"
#include "radiometry/calibration.h"
#include "radiometry/object_parameters.h"
#include "radiometry/temperature_unit.h"
#include "records/camera_info.h"
#include "records/gps_info.h"
#include "records/pip_alignment.h"
#include "records/voice_annotation.h"

namespace quarn {

struct StoredSpan {
  double level = 0.0;  // raw counts
  double span = 0.0;   // raw counts
};

enum class SourceKind { created, radiometric_jpeg, fff };

struct SourceFile {
  SourceKind kind = SourceKind::created;
  std::vector<uint8_t> bytes;  // the whole file as opened (empty for created images)
};

class ImageData {
 public:
  ImageData() = default;

  // An image of the given size with zero counts and the default camera
  // constants of default_calibration(). Throws EngineError for sizes <= 0 or
  // too large.
  static ImageData blank(int width, int height);

  // Fills every part from a decoded file (used by the readers).
  static ImageData from_decoded(SourceFile source, FffBlock fff, CameraInfo camera,
                                std::vector<uint16_t> raw);

  // Camera constants for images that carry none (ACS_ThermalImage_create):
  // those of a typical uncooled 7.5-14 um camera (SC660 class), with which
  // counts 1000..60000 span roughly -60..+600 C at emissivity 1.
  static Calibration default_calibration() noexcept;

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  const std::vector<uint16_t>& raw() const noexcept { return raw_; }
  // Unchecked: callers check 0 <= x < width, 0 <= y < height.
  uint16_t raw_at(int x, int y) const noexcept { return raw_[static_cast<size_t>(y) * width_ + x]; }

  TemperatureUnit unit() const noexcept { return unit_; }
  void set_unit(TemperatureUnit unit);

  const ObjectParameters& parameters() const noexcept { return parameters_; }
  // Throws EngineError(ACS_ERR_OUT_OF_RANGE) for values the model cannot use
  // (emissivity or transmission <= 0 or > 1, negative distance, humidity
  // outside 0..1, temperatures <= 0 K); the old parameters then stay.
  void set_parameters(const ObjectParameters& parameters);
  const Calibration& calibration() const noexcept { return calibration_; }
  // Atmospheric transmission of the current parameters (0..1).
  double atmospheric_transmission() const;

  const std::vector<double>& temperature_table() const;
  uint64_t table_revision() const noexcept { return revision_; }
  double raw_to_temperature(double raw) const;
  double temperature_to_raw(double temperature) const;
  double temperature_at(int x, int y) const { return temperature_table()[raw_at(x, y)]; }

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

  const FffBlock& fff() const noexcept { return fff_; }
  FffBlock& fff() noexcept { return fff_; }
  const SourceFile& source() const noexcept { return source_; }

 private:
  void invalidate_table() noexcept;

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
  size_t visual_offset_ = 0;  // visual photo inside its record
  double focal_length_mm_ = 0.0;
  FffBlock fff_;
  SourceFile source_;

  mutable std::vector<double> table_;  // empty = must be rebuilt
  uint64_t revision_ = 1;
};

}  // namespace quarn
