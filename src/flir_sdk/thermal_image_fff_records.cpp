// The text annotations and MeterLink readings of ThermalImage: the SDK does
// not expose these records, so they are read from the file's own bytes.
#include <fff_parser/fff_parser.h>

#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

std::optional<fff_parser::FlirImageRecords> read_flir_records(const std::optional<std::string>& path) {
  if (!path || path->empty()) return std::nullopt;
  try {
    return fff_parser::parse_flir_image(*path);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<fff_parser::TextAnnotation> ThermalImage::get_text_annotations() {
  auto records = read_flir_records(_file_path);
  return records ? std::move(records->first) : std::vector<fff_parser::TextAnnotation>{};
}

std::vector<fff_parser::MeterLinkReading> ThermalImage::get_meterlink_data() {
  auto records = read_flir_records(_file_path);
  return records ? std::move(records->second) : std::vector<fff_parser::MeterLinkReading>{};
}

}  // namespace flir_sdk
