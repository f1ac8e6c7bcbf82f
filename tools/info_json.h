#pragma once
// The JSON description of one opened image (the info command).
#include <string>
#include <vector>

#include "flir_sdk/thermal_image.h"
#include "json_output.h"
#include "prepared_frame.h"

namespace quarn_tool {

// Sections the file lacks come out as null (objects) or [] (lists). A section
// whose reading failed comes out the same way and is added to `failures` as
// "SECTION: reason" (the info command reports each and exits 1). "warnings"
// lists the image's warnings (ThermalImage::warnings).
// A recording adds "frames" (count), "frame_rate" (frames per second) and
// "frame" (the one described).
Json image_info(const std::string& file, flir_sdk::ThermalImage& image, std::vector<std::string>& failures,
                const RecordingFacts* recording = nullptr);

Json measurement_json(const flir_sdk::MeasurementData& m);

}  // namespace quarn_tool
