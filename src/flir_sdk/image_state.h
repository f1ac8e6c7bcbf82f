#pragma once
// ImageState: everything a front end shows or writes about one image as it
// stands, read once. The info command and the Python module's info() both
// write it through one field visitor (state_fields.h), so their documents
// cannot drift apart.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fff_parser/fff_parser.h"
#include "flir_sdk/date_taken.h"
#include "flir_sdk/enums.h"
#include "flir_sdk/isotherm_data.h"
#include "flir_sdk/recording_facts.h"
#include "flir_sdk/records.h"

namespace flir_sdk {

class ThermalImage;

struct ImageState {
  std::string file;
  std::optional<RecordingFacts> recording;
  int32_t width = 0;
  int32_t height = 0;
  TemperatureUnit unit = TemperatureUnit::CELSIUS;
  // Sections the file lacks, or whose reading failed, are empty.
  std::optional<DateTaken> date_taken;
  std::optional<CameraInfo> camera;
  std::optional<ThermalParameters> parameters;
  std::optional<ImageStatistics> statistics;
  // As the image shows before any change: nothing when the file names no
  // palette or stores no span.
  std::optional<std::string> palette;
  std::optional<std::pair<double, double>> span;
  std::vector<fff_parser::TextAnnotation> text_annotations;
  std::vector<fff_parser::MeterLinkReading> meterlink;
  std::optional<GpsInfo> gps;
  std::vector<MeasurementData> measurements;
  std::vector<IsothermData> isotherms;  // temperatures in degrees Celsius
  // The image's warnings, then the recording's.
  std::vector<std::string> warnings;
  // "SECTION: reason" for each section whose reading failed.
  std::vector<std::string> failures;
};

// Reads every section of `image`; a failing section is left empty and named
// in `failures`, the others are still read.
ImageState read_image_state(const std::string& file, ThermalImage& image,
                            const RecordingFacts* recording = nullptr);

}  // namespace flir_sdk
