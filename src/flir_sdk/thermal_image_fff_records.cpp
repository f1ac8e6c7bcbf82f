// The text annotations and MeterLink readings of ThermalImage: the SDK does
// not expose these records, so the access layer parses them from the file's
// bytes when it opens the file (image_file.h) and keeps them.
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

std::vector<fff_parser::TextAnnotation> ThermalImage::get_text_annotations() {
  return _file_facts.text_annotations;
}

std::vector<fff_parser::MeterLinkReading> ThermalImage::get_meterlink_data() {
  return _file_facts.meterlink;
}

}  // namespace flir_sdk
