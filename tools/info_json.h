#pragma once
// The JSON description of one opened image (the info command): the image's
// state written field by field (flir_sdk/state_fields.h).
#include <string>
#include <vector>

#include "flir_sdk/image_state.h"
#include "flir_sdk/thermal_image.h"
#include "json_output.h"

namespace quarn_tool {

// Sections the file lacks come out as null (objects) or [] (lists). A section
// whose reading failed comes out the same way and is added to `failures` as
// "SECTION: reason" (the info command reports each and exits 1). "warnings"
// lists the image's warnings (ThermalImage::warnings).
// A recording adds "frames" (count), "frame_rate" (frames per second) and
// "frame" (the one described).
Json image_info(const std::string& file, flir_sdk::ThermalImage& image, std::vector<std::string>& failures,
                const flir_sdk::RecordingFacts* recording = nullptr);

// The state as a JSON document.
Json state_json(const flir_sdk::ImageState& state);

}  // namespace quarn_tool
