#pragma once
// The JSON description of one opened image (the info command).
#include <string>

#include "flir_sdk/thermal_image.h"
#include "json_writer.h"

namespace quarn_tool {

// Sections the engine cannot give come out as null (objects) or [] (lists).
void write_image_info(JsonWriter& json, const std::string& file, flir_sdk::ThermalImage& image);

void write_measurement(JsonWriter& json, const flir_sdk::MeasurementData& m);

}  // namespace quarn_tool
