// Warnings of an opened image: damage or settings that did not stop the open
// but make its data doubtful (ACS_ThermalImage_getWarnings).
#include <cmath>
#include <cstdio>
#include <string>

#include "api/api_guard.h"
#include "api/image_views.h"
#include "api/string_objects.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"

using quarn::EngineError;
using quarn::guarded;

namespace {

// Empty when at least one pixel has a temperature with the current parameters.
std::string no_temperature_warning(const quarn::ImageData& data) {
  try {
    data.statistics();
    return {};
  } catch (const EngineError& e) {
    if (e.code() != quarn::ErrorCode::no_data) throw;
  }
  const quarn::ObjectParameters& p = data.parameters();
  char text[320];
  std::snprintf(
      text, sizeof text,
      "No pixel has a temperature with the image's object parameters (emissivity %g, distance %g m, "
      "reflected %g K, atmosphere %g K, humidity %g, window %g K at transmission %g): every value "
      "reads as not a number until they are corrected",
      p.emissivity, p.distance_m, p.reflected_k, p.atmospheric_k, p.relative_humidity, p.window_k,
      p.window_transmission);
  return text;
}

}  // namespace

extern "C" {

ACS_API ACS_String* ACS_ThermalImage_getWarnings(const ACS_ThermalImage* image) {
  return guarded<ACS_String*>(nullptr, [&] {
    const quarn::ImageData& data = quarn::opened(image);
    std::string text;
    const auto add = [&](const std::string& line) {
      if (line.empty()) return;
      if (!text.empty()) text += '\n';
      text += line;
    };
    for (const std::string& warning : data.fff().warnings) add(warning);
    add(no_temperature_warning(data));
    return new ACS_String_{std::move(text)};
  });
}

}  // extern "C"
