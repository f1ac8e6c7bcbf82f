/*
 * Cuts a MeterLink record into readings of fixed size and turns each into a description, a value,
 * a unit and a device name. _parse_meterlink does the bounds checks and drops empty slots;
 * convert_reading then looks up both codes and changes the value where its unit calls for it. The
 * read helpers rely on those checks, as they are handed a reading that is known to be whole.
 */
#include "fff_parser/meterlink_decoder.h"

#include <algorithm>

#include "fff_parser/fff_directory.h"
#include "fff_parser/utf8_text.h"
#include "format_core/unicode_text.h"

namespace fff_parser {
namespace {

// Offsets within a reading.
constexpr std::uint64_t UNIT_CODE_OFFSET = 26;
constexpr std::uint64_t DESCRIPTION_CODE_OFFSET = 28;
constexpr std::uint64_t DEVICE_NAME_OFFSET = 32;
constexpr std::uint64_t DEVICE_NAME_SIZE = 16;
// The value runs 4 bytes into the next reading, so its presence is judged
// against the record rather than the reading.
constexpr std::uint64_t RAW_VALUE_OFFSET = 96;
constexpr std::uint64_t RAW_VALUE_SIZE = 8;

constexpr double KELVIN_AT_ZERO_CELSIUS = 273.15;
constexpr double GRAMS_PER_KILOGRAM = 1000.0;
// The literal is split because a hexadecimal escape takes every hex digit after it, and the C
// would be read as part of the second byte.
constexpr std::string_view DEGREES_CELSIUS =
    "\xC2\xB0"
    "C";

// The name ends at its first zero byte or, without one, fills all 16 bytes. White space is
// stripped afterwards, so a name of blanks counts as empty.
std::string read_device_name(const ByteView& reading) {
  const std::span<const std::uint8_t> field = reading.sub_view(DEVICE_NAME_OFFSET, DEVICE_NAME_SIZE).bytes();
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  const std::string name = quarn::decode_utf8_lossy(std::span<const std::uint8_t>(field.begin(), end));
  return std::string(strip_white_space(name));
}

// The unit symbol comes from the table first and is replaced for kelvins: 293.15 K becomes 20 °C,
// while a difference of 5 K stays 5. For kilograms per kilogram the table already holds the target
// symbol, so only the value changes: 0.008 becomes 8 g/kg.
MeterLinkReading convert_reading(std::uint8_t unit_code, std::uint8_t description_code, double raw_value,
                                 std::string device) {
  MeterLinkReading reading{meterlink_description(description_code), raw_value,
                           std::string(meterlink_unit_symbol(unit_code)), std::move(device)};
  if (unit_code == ML_UNIT_KELVIN) {
    reading.unit = DEGREES_CELSIUS;
    // A temperature difference is the same in kelvins and degrees Celsius.
    if (description_code != ML_DESCRIPTION_TEMPERATURE_DIFFERENCE)
      reading.value = raw_value - KELVIN_AT_ZERO_CELSIUS;
  } else if (unit_code == ML_UNIT_KG_PER_KG) {
    reading.value = raw_value * GRAMS_PER_KILOGRAM;
  }
  return reading;
}

}  // namespace

std::string_view meterlink_unit_symbol(std::uint8_t unit_code) {
  for (const auto& [code, symbol] : _ML_UNITS) {
    if (code == unit_code) return symbol;
  }
  return {};
}

std::string meterlink_description(std::uint8_t description_code) {
  for (const auto& [code, description] : _ML_DESCRIPTIONS) {
    if (code == description_code) return std::string(description);
  }
  return "Unknown (" + std::to_string(description_code) + ")";
}

std::vector<MeterLinkReading> _parse_meterlink(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                                               std::uint64_t length) {
  const ByteView block(bytes);
  if (!block.contains(offset, length)) return {};
  const ByteView record = block.sub_view(offset, length).with_order(ByteOrder::little);
  std::vector<MeterLinkReading> readings;
  for (std::uint64_t i = 0; i < _ML_MAX_READINGS; ++i) {
    const std::uint64_t start = _ML_READING_SIZE * i;
    // Readings lie back to back, so once one does not fit, no later one can.
    if (!record.contains(start, _ML_READING_SIZE)) break;
    const ByteView reading = record.sub_view(start, _ML_READING_SIZE);
    std::string device = read_device_name(reading);
    const std::uint64_t value_offset = start + RAW_VALUE_OFFSET;
    // In a record of exactly 400 bytes the last reading starts at 300 and its value would end at
    // 404, so it counts as 0.0 and the reading stays only if its device has a name.
    const double raw_value =
        record.contains(value_offset, RAW_VALUE_SIZE) ? record.f64_at(value_offset) : 0.0;
    // The test must see the raw value, since conversion would turn 0.0 K into -273.15.
    if (device.empty() && raw_value == 0.0) continue;
    readings.push_back(convert_reading(reading.u8_at(UNIT_CODE_OFFSET),
                                       reading.u8_at(DESCRIPTION_CODE_OFFSET), raw_value, std::move(device)));
  }
  return readings;
}

}  // namespace fff_parser
