/*
 * Turns the texts Python callers pass into access-layer enum values and lists the accepted names.
 * Units and file formats are matched here on a lowercased copy, while palettes, distributions and
 * fusion modes are looked up by flir_sdk and pass through known(), which turns an empty result
 * into a ValueError. The name lists arrive from flir_sdk as one text and are cut up by
 * split_list().
 */
#include "names.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "flir_sdk/option_names.h"

namespace quarn_python {
namespace {

std::string lower(std::string text) {
  // tolower() is undefined for negative values other than EOF, so each char is taken as unsigned.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "a, b, c" to its names.
std::vector<std::string> split_list(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < list.size()) {
    // After the last separator find() gives npos, and min() ends that name at the end of the text.
    // For "iron, gray" the first pass takes 0 to 4 and moves start to 6; the second takes 6 to 10,
    // and start 12 ends the loop.
    const size_t end = std::min(list.find(", ", start), list.size());
    names.push_back(list.substr(start, end - start));
    start = end + 2;
  }
  return names;
}

template <typename Value>
Value known(const std::optional<Value>& value, const std::string& name, const char* what,
            const std::string& names) {
  if (!value)
    throw pybind11::value_error("unknown " + std::string(what) + " '" + name + "'; expected one of " + names);
  return *value;
}

}  // namespace

flir_sdk::TemperatureUnit unit_from_name(const std::string& name) {
  const std::string wanted = lower(name);
  if (wanted == "c" || wanted == "celsius") return flir_sdk::TemperatureUnit::CELSIUS;
  if (wanted == "f" || wanted == "fahrenheit") return flir_sdk::TemperatureUnit::FAHRENHEIT;
  if (wanted == "k" || wanted == "kelvin") return flir_sdk::TemperatureUnit::KELVIN;
  throw pybind11::value_error("unknown temperature unit '" + name + "'; expected 'C', 'F' or 'K'");
}

std::string unit_name(flir_sdk::TemperatureUnit unit) {
  return flir_sdk::unit_letter(unit);
}

std::optional<flir_sdk::TemperatureUnit> unit_choice(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  return unit_from_name(*name);
}

flir_sdk::PalettePreset palette_from_name(const std::string& name) {
  return known(flir_sdk::palette_from_name(name), name, "palette", flir_sdk::palette_name_list());
}

flir_sdk::ColorDistributionMode distribution_from_name(const std::string& name) {
  return known(flir_sdk::distribution_from_name(name), name, "colour distribution",
               flir_sdk::distribution_name_list());
}

flir_sdk::FusionMode fusion_from_name(const std::string& name) {
  return known(flir_sdk::render_mode_from_name(name), name, "fusion mode", flir_sdk::render_mode_name_list());
}

std::vector<std::string> palette_names() {
  return split_list(flir_sdk::palette_name_list());
}

std::vector<std::string> distribution_names() {
  return split_list(flir_sdk::distribution_name_list());
}

std::vector<std::string> fusion_names() {
  return split_list(flir_sdk::render_mode_name_list());
}

flir_sdk::FileFormat format_for(const std::optional<std::string>& name, const std::string& path) {
  // Without a name the path decides and is never rejected: "Shot.FFF" gives FFF, "shot.png" gives
  // JPEG. A given name wins over the path's ending.
  if (!name) return lower(path).ends_with(".fff") ? flir_sdk::FileFormat::FFF : flir_sdk::FileFormat::JPEG;
  const std::string wanted = lower(*name);
  if (wanted == "jpeg" || wanted == "jpg") return flir_sdk::FileFormat::JPEG;
  if (wanted == "fff") return flir_sdk::FileFormat::FFF;
  throw pybind11::value_error("unknown file format '" + *name + "'; expected 'jpeg' or 'fff'");
}

}  // namespace quarn_python
