/*
 * Checks a path, opens it as a thermal image and applies the unit and parameter overrides before
 * the image is handed on. The rest turns error texts into single lines: failure_line builds the
 * line with one_line, and report_failure writes it to the error output.
 */
#include "image_setup.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "commands.h"
#include "flir_sdk/errors.h"

namespace quarn_tool {

flir_sdk::ThermalImage open_prepared_image(const std::string& path, const Options& options) {
  // The engine reports a missing file too, but this names the cause plainly.
  std::error_code ec;
  // With ec, a failing status query yields false instead of throwing a filesystem error, so these
  // checks throw only FLIRSDKError.
  if (!std::filesystem::exists(path, ec)) throw flir_sdk::FLIRSDKError("file not found");
  if (std::filesystem::is_directory(path, ec)) throw flir_sdk::FLIRSDKError("is a directory");
  flir_sdk::ThermalImage image(path);
  prepare_image(image, options);
  return image;
}

void prepare_image(flir_sdk::ThermalImage& image, const Options& options) {
  image.set_temperature_unit(options.unit);
  const ParameterOverrides& p = options.overrides;
  // An override that was not given is skipped, leaving the image's own parameter in place.
  if (p.emissivity) image.set_emissivity(*p.emissivity);
  if (p.distance) image.set_distance(*p.distance);
  if (p.reflected) image.set_reflected_temperature(*p.reflected);
  if (p.atmospheric) image.set_atmospheric_temperature(*p.atmospheric);
  if (p.humidity) image.set_humidity(*p.humidity);
  if (p.window_temp) image.set_ext_optics_temperature(*p.window_temp);
  if (p.window_transmission) image.set_ext_optics_transmission(*p.window_transmission);
}

std::string one_line(const std::string& message) {
  std::string line = message;
  // Each line break becomes one space, so a "\r\n" pair leaves two.
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  return line;
}

std::string failure_line(const std::string& file, const std::string& reason) {
  // The access layer's open errors already begin with the path; say it once.
  const std::string prefix = "Opening " + file + ": ";
  // For a.jpg, the reason "Opening a.jpg: bad header" becomes "quarn-thermal: a.jpg: bad header".
  // The closing newline is added after one_line, which would otherwise replace it.
  const std::string text = reason.starts_with(prefix) ? reason.substr(prefix.size()) : reason;
  return "quarn-thermal: " + file + ": " + one_line(text) + '\n';
}

void report_failure(const std::string& file, const std::string& reason) {
  std::cerr << failure_line(file, reason);
}

}  // namespace quarn_tool
