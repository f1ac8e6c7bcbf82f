// The MeterLink record (type 44): readings of external meters, each with the
// name of its device. Values are little-endian whatever the directory's order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fff_parser/fff_parser.h"

namespace fff_parser {

inline constexpr std::uint64_t _ML_MAX_READINGS = 4;
inline constexpr std::uint64_t _ML_READING_SIZE = 100;

inline constexpr std::uint8_t ML_UNIT_KELVIN = 13;
inline constexpr std::uint8_t ML_UNIT_KG_PER_KG = 36;
inline constexpr std::uint8_t ML_DESCRIPTION_TEMPERATURE_DIFFERENCE = 11;

// Unit code to symbol; any other code has the empty symbol.
inline constexpr std::array<std::pair<std::uint8_t, std::string_view>, 4> _ML_UNITS{{
    {13, "K"},
    {27, "%"},
    {29, ""},
    {36, "g/kg"},
}};

// Description code to text; any other code c reads "Unknown (c)".
inline constexpr std::array<std::pair<std::uint8_t, std::string_view>, 6> _ML_DESCRIPTIONS{{
    {0, "Humidity"},
    {3, "Moisture"},
    {7, "Dew Point"},
    {8, "Air Temperature"},
    {9, "IR Temperature"},
    {11, "Diff. Temperature"},
}};

// The Kelvin temperatures among the descriptions. Every reading in kelvins is
// converted to degrees Celsius except a temperature difference.
inline constexpr std::array<std::uint8_t, 3> _ML_KELVIN_DESCRIPTIONS{7, 8, 9};

std::string_view meterlink_unit_symbol(std::uint8_t unit_code);
std::string meterlink_description(std::uint8_t description_code);

// The readings of the record at [offset, offset + length) of the FFF block,
// in record order. Readings without a device name and with the value 0.0
// are left out.
std::vector<MeterLinkReading> _parse_meterlink(std::span<const std::uint8_t> block, std::uint64_t offset,
                                               std::uint64_t length);

}  // namespace fff_parser
