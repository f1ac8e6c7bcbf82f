#pragma once
// The JSON description of one opened image (the info command).
#include <string>
#include <vector>

#include "flir_sdk/thermal_image.h"
#include "json_writer.h"
#include "prepared_frame.h"

namespace quarn_tool {

// Sections the file lacks come out as null (objects) or [] (lists). A section
// whose reading failed comes out the same way and is added to `failures` as
// "SECTION: reason" (the info command reports each and exits 1). "warnings"
// lists the image's warnings (ThermalImage::warnings).
// A recording adds "frames" (count), "frame_rate" (frames per second) and
// "frame" (the one described).
void write_image_info(JsonWriter& json, const std::string& file, flir_sdk::ThermalImage& image,
                      std::vector<std::string>& failures, const RecordingFacts* recording = nullptr);

void write_measurement(JsonWriter& json, const flir_sdk::MeasurementData& m);

}  // namespace quarn_tool
