/*
 * Converts isotherm types and fills between the C interface's structs, where a type number selects
 * the part of the value in use, and the engine's flat structs. Constant tables pair the numbers
 * with enumerators and serve both directions. The way in validates and throws invalid_argument for
 * an unlisted number or a missing palette; the way out is noexcept and fills a zeroed struct.
 * Temperatures go in as bare numbers and come out marked as Celsius.
 */
#include "api/isotherm_codes.h"

#include <string>

#include "base/engine_error.h"

namespace quarn {
namespace {

using isotherm::BlendingMode;
using isotherm::FillKind;
using isotherm::IsothermKind;

// A kind has to be listed here to be accepted from a caller. A new one also needs a case in both
// switches below, or its parameters are dropped.
constexpr CodePair<IsothermKind> kIsothermKinds[] = {
    {IsothermKind::above, ACS_ISOTHERM_ABOVE},           {IsothermKind::below, ACS_ISOTHERM_BELOW},
    {IsothermKind::interval, ACS_ISOTHERM_INTERVAL},     {IsothermKind::humidity, ACS_ISOTHERM_HUMIDITY},
    {IsothermKind::insulation, ACS_ISOTHERM_INSULATION},
};

constexpr CodePair<FillKind> kFillKinds[] = {
    {FillKind::blended_color, ACS_FILLMODE_BLENDED_COLOR},
    {FillKind::palette, ACS_FILLMODE_PALETTE},
};

constexpr CodePair<BlendingMode> kBlendingModes[] = {
    {BlendingMode::solid, ACS_BLENDING_SOLID},
    {BlendingMode::transparent, ACS_BLENDING_TRANSPARENT},
    {BlendingMode::follow_y, ACS_BLENDING_FOLLOW_Y},
    {BlendingMode::linked_y, ACS_BLENDING_LINKED_Y},
};

// The last field is set to 1 without a test of the value, unlike thermal_value, which derives it
// from isfinite.
ACS_ThermalValue celsius(double value) noexcept {
  return ACS_ThermalValue{value, ACS_CELSIUS, 1};
}

}  // namespace

std::span<const CodePair<IsothermKind>> isotherm_kind_codes() noexcept {
  return kIsothermKinds;
}
std::span<const CodePair<FillKind>> fill_kind_codes() noexcept {
  return kFillKinds;
}
std::span<const CodePair<BlendingMode>> blending_mode_codes() noexcept {
  return kBlendingModes;
}

// Takes only the number of each temperature; unit and state are not read here. A cutoff of 30.0 is
// stored as 30.0 and returned by to_interface as {30.0, ACS_CELSIUS, 1}.
isotherm::IsothermType isotherm_type_from_interface(const ACS_Isotherm_Type& type) {
  const auto kind = value_of_code(isotherm_kind_codes(), type.type);
  if (!kind)
    throw EngineError(ErrorCode::invalid_argument, "unsupported isotherm type " + std::to_string(type.type));
  const ACS_Isotherm_TypeValue& v = type.value;
  isotherm::IsothermType out;
  out.kind = *kind;
  // Only the part of the value that belongs to the kind is read, since the others need not hold
  // anything meaningful. Engine fields of other kinds keep their defaults.
  switch (*kind) {
    case IsothermKind::above:
      out.cutoff = v.above.cutoff.value;
      break;
    case IsothermKind::below:
      out.cutoff = v.below.cutoff.value;
      break;
    case IsothermKind::interval:
      out.minimum = v.interval.min.value;
      out.maximum = v.interval.max.value;
      break;
    case IsothermKind::humidity:
      out.air_humidity = v.humidity.airHumidity;
      out.alarm_level = v.humidity.airHumidityAlarmLevel;
      out.air = v.humidity.atmosphericTemperature.value;
      out.dew_point = v.humidity.dewPointTemperature.value;
      out.threshold = v.humidity.thresholdTemperature.value;
      break;
    case IsothermKind::insulation:
      out.indoor = v.insulation.indoorAirTemperature.value;
      out.outdoor = v.insulation.outdoorAirTemperature.value;
      out.factor = v.insulation.insulationFactor;
      out.insulation_temperature = v.insulation.insulationTemperature.value;
      break;
  }
  return out;
}

ACS_Isotherm_Type to_interface(const isotherm::IsothermType& type) noexcept {
  // Zeroed first, so the caller does not see leftover memory in fields that the kind does not set.
  ACS_Isotherm_Type out{};
  out.type = code_of_value(isotherm_kind_codes(), type.kind);
  ACS_Isotherm_TypeValue& v = out.value;
  switch (type.kind) {
    case IsothermKind::above:
      v.above.cutoff = celsius(type.cutoff);
      break;
    case IsothermKind::below:
      v.below.cutoff = celsius(type.cutoff);
      break;
    case IsothermKind::interval:
      v.interval.min = celsius(type.minimum);
      v.interval.max = celsius(type.maximum);
      break;
    case IsothermKind::humidity:
      v.humidity.airHumidity = type.air_humidity;
      v.humidity.airHumidityAlarmLevel = type.alarm_level;
      v.humidity.atmosphericTemperature = celsius(type.air);
      v.humidity.dewPointTemperature = celsius(type.dew_point);
      v.humidity.thresholdTemperature = celsius(type.threshold);
      break;
    case IsothermKind::insulation:
      v.insulation.indoorAirTemperature = celsius(type.indoor);
      v.insulation.outdoorAirTemperature = celsius(type.outdoor);
      v.insulation.insulationFactor = type.factor;
      v.insulation.insulationTemperature = celsius(type.insulation_temperature);
      break;
  }
  return out;
}

isotherm::IsothermFill isotherm_fill_from_interface(const ACS_Isotherm_FillMode& fill) {
  isotherm::IsothermFill out;
  const auto kind = value_of_code(fill_kind_codes(), fill.type);
  // kind is an optional: an empty one compares unequal to palette, so an unknown number skips this
  // branch and is refused below.
  if (kind == FillKind::palette) {
    out.type = FillKind::palette;
    // No length comes with the array, so the caller must supply at least kFillPaletteSize entries.
    // They are copied, and the array is not needed after the call.
    const auto* colors = static_cast<const ACS_Ycbcr*>(fill.value.palette.colors);
    if (colors == nullptr)
      throw EngineError(ErrorCode::invalid_argument, "isotherm palette fill has no colours");
    out.palette.reserve(isotherm::kFillPaletteSize);
    for (size_t i = 0; i < isotherm::kFillPaletteSize; ++i)
      out.palette.push_back({colors[i].y, colors[i].cb, colors[i].cr});
    return out;
  }
  if (!kind)
    throw EngineError(ErrorCode::invalid_argument, "unknown isotherm fill type " + std::to_string(fill.type));
  const auto& blended = fill.value.color;
  const auto blending = value_of_code(blending_mode_codes(), blended.blendingMode);
  if (!blending)
    throw EngineError(ErrorCode::invalid_argument,
                      "unknown isotherm blending mode " + std::to_string(blended.blendingMode));
  // The fill type is not assigned on this path, so a fresh IsothermFill has to start out as
  // blended_color.
  out.blending = *blending;
  out.color = render::Ycbcr8{blended.color.y, blended.color.cb, blended.color.cr};
  return out;
}

ACS_Isotherm_FillMode to_interface(const isotherm::IsothermFill& fill) noexcept {
  ACS_Isotherm_FillMode out{};
  out.type = code_of_value(fill_kind_codes(), fill.type);
  if (fill.type == FillKind::palette) {
    // The engine's colours are handed out in place as an ACS_Ycbcr array. This guards the element
    // size only; the order of the fields has to match as well.
    static_assert(sizeof(render::Ycbcr8) == sizeof(ACS_Ycbcr));
    // Borrowed, not copied: the pointer is good only while the fill exists and its palette is not
    // changed.
    out.value.palette.colors = fill.palette.data();
  } else {
    out.value.color.blendingMode = code_of_value(blending_mode_codes(), fill.blending);
    out.value.color.color = ACS_Ycbcr{fill.color.y, fill.color.cb, fill.color.cr};
  }
  return out;
}

}  // namespace quarn
