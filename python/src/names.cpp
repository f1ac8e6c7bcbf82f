#include "names.h"

#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace quarn_python {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

template <typename Enum, size_t N>
Enum from_name(const std::string& name, const std::array<Enum, N>& all, const char* what) {
  const std::string wanted = lower(name);
  for (Enum value : all) {
    if (lower(flir_sdk::to_string(value)) == wanted) return value;
  }
  std::vector<std::string> names;
  for (Enum value : all) names.push_back(lower(flir_sdk::to_string(value)));
  throw pybind11::value_error("unknown " + std::string(what) + " '" + name + "'; expected one of " +
                              joined(names));
}

template <typename Enum, size_t N>
std::vector<std::string> names_of(const std::array<Enum, N>& all) {
  std::vector<std::string> names;
  for (Enum value : all) names.push_back(lower(flir_sdk::to_string(value)));
  return names;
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
  switch (unit) {
    case flir_sdk::TemperatureUnit::FAHRENHEIT:
      return "F";
    case flir_sdk::TemperatureUnit::KELVIN:
      return "K";
    case flir_sdk::TemperatureUnit::CELSIUS:
      break;
  }
  return "C";
}

flir_sdk::PalettePreset palette_from_name(const std::string& name) {
  return from_name(name, flir_sdk::ALL_PALETTE_PRESETS, "palette");
}

std::vector<std::string> palette_names() {
  return names_of(flir_sdk::ALL_PALETTE_PRESETS);
}

flir_sdk::FusionMode fusion_from_name(const std::string& name) {
  return from_name(name, flir_sdk::ALL_FUSION_MODES, "fusion mode");
}

std::vector<std::string> fusion_names() {
  return names_of(flir_sdk::ALL_FUSION_MODES);
}

flir_sdk::FileFormat format_for(const std::optional<std::string>& name, const std::string& path) {
  if (!name) return lower(path).ends_with(".fff") ? flir_sdk::FileFormat::FFF : flir_sdk::FileFormat::JPEG;
  const std::string wanted = lower(*name);
  if (wanted == "jpeg" || wanted == "jpg") return flir_sdk::FileFormat::JPEG;
  if (wanted == "fff") return flir_sdk::FileFormat::FFF;
  throw pybind11::value_error("unknown file format '" + *name + "'; expected 'jpeg' or 'fff'");
}

}  // namespace quarn_python
