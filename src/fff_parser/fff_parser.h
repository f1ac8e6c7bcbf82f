// FFF metadata reader: the text annotations and MeterLink readings of a FLIR
// radiometric JPEG, read straight from the file's bytes because the thermal
// engine's C interface does not expose them. Qt-free, no engine dependency,
// no state.
//
// Malformed data never raises: it yields fewer records or none. Only a file
// that cannot be read raises, with the file system's error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fff_parser {

// One text annotation. Texts are UTF-8.
struct TextAnnotation {
  std::string label;
  std::string value;

  bool operator==(const TextAnnotation&) const = default;
  std::string to_string() const;
};

// One reading of an external meter. value is already in unit: kelvins become
// degrees Celsius ("°C") and kilograms per kilogram become grams per kilogram.
// unit and device may be empty.
struct MeterLinkReading {
  std::string description;
  double value = 0.0;
  std::string unit;
  std::string device;

  bool operator==(const MeterLinkReading&) const = default;
  std::string to_string() const;
};

// The text annotations and the MeterLink readings, each in record order.
using FlirImageRecords = std::pair<std::vector<TextAnnotation>, std::vector<MeterLinkReading>>;

// Reads the whole file and decodes its records. Throws
// std::filesystem::filesystem_error when the file cannot be read.
FlirImageRecords parse_flir_image(const std::filesystem::path& path);

// The same on bytes already in memory (a whole file). Never throws on malformed data.
FlirImageRecords parse_flir_bytes(std::span<const std::uint8_t> file_bytes);

}  // namespace fff_parser
