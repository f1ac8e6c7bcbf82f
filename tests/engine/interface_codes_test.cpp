// The engine's enums against the interface's numbers: every engine value has
// exactly one code, every code of the C header's range reads back as the
// value it came from, and codes beside the range are refused.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "api/file_codes.h"
#include "api/isotherm_codes.h"
#include "api/render_codes.h"
#include "api/unit_codes.h"
#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "camera_api/camera_codes.h"

namespace quarn {
namespace {

// One row per enum: the interface's codes run from `first` to `last`.
template <typename Value>
void expect_one_to_one(std::span<const CodePair<Value>> table, int32_t first, int32_t last,
                       const char* what) {
  SCOPED_TRACE(what);
  // A set drops repeats, so a set as large as the table proves that no code or value occurs twice.
  std::set<int32_t> codes;
  std::set<int32_t> values;
  for (const auto& pair : table) {
    codes.insert(pair.code);
    values.insert(static_cast<int32_t>(pair.value));
    // Both lookups are checked on each row. A code that is not found gives an empty optional,
    // which never equals a value and so fails here too.
    EXPECT_EQ(value_of_code(table, pair.code), pair.value) << "code " << pair.code;
    EXPECT_EQ(code_of_value(table, pair.value), pair.code) << "code " << pair.code;
  }
  EXPECT_EQ(codes.size(), table.size()) << "a code appears twice";
  EXPECT_EQ(values.size(), table.size()) << "a value appears twice";
  // Distinct codes, as many as the range has numbers and with its ends as smallest and largest,
  // must fill it without a gap: four distinct codes from 0 to 3 can only be 0, 1, 2 and 3.
  EXPECT_EQ(codes.size(), static_cast<size_t>(last - first + 1));
  // The set is sorted, so its first and last elements are the extremes. This needs a table with at
  // least one row.
  EXPECT_EQ(*codes.begin(), first);
  EXPECT_EQ(*codes.rbegin(), last);
  // The engine's values are numbered from 0 without gaps, so each has a row.
  EXPECT_EQ(*values.rbegin(), static_cast<int32_t>(table.size()) - 1);
  // The codes directly beside the range must be unknown, which catches a bound that is off by one.
  EXPECT_FALSE(value_of_code(table, first - 1).has_value());
  EXPECT_FALSE(value_of_code(table, last + 1).has_value());
}

TEST(InterfaceCodes, EveryEnumMapsOneToOneOntoItsInterfaceRange) {
  // The bounds are the first and last names of each range in the C header. When a range grows at
  // either end, its bounds here have to move with it, or the size check fails.
  expect_one_to_one(palette_preset_codes(), ACS_PALETTE_ARCTIC, ACS_PALETTE_WHITEHOT, "palette presets");
  expect_one_to_one(distribution_mode_codes(), ACS_DIST_TEMPERATURE_LINEAR, ACS_DIST_LCE, "distributions");
  expect_one_to_one(fusion_mode_codes(), ACS_FUSION_THERMAL_ONLY, ACS_FUSION_COLOR_NIGHT_VISION,
                    "fusion modes");
  expect_one_to_one(color_mode_codes(), ACS_COLOR_MODE_COLOR, ACS_COLOR_MODE_BLACK_AND_WHITE, "colour modes");
  expect_one_to_one(color_space_codes(), ACS_COLOR_SPACE_UNDEFINED, ACS_COLOR_SPACE_GRAY, "colour spaces");
  expect_one_to_one(save_format_codes(), ACS_FILE_FORMAT_JPEG, ACS_FILE_FORMAT_FFF, "file formats");
  expect_one_to_one(isotherm_kind_codes(), ACS_ISOTHERM_ABOVE, ACS_ISOTHERM_INSULATION, "isotherm types");
  expect_one_to_one(fill_kind_codes(), ACS_FILLMODE_BLENDED_COLOR, ACS_FILLMODE_PALETTE, "fill types");
  expect_one_to_one(blending_mode_codes(), ACS_BLENDING_SOLID, ACS_BLENDING_LINKED_Y, "blending modes");
  expect_one_to_one(recorder_state_codes(), ACS_RECORDER_STATE_STOPPED, ACS_RECORDER_STATE_RECORDING,
                    "recorder states");
}

// The test above would still pass if two rows of a table had exchanged their codes. These checks
// tie single names to their numbers.
TEST(InterfaceCodes, NamedValuesKeepTheirInterfaceNumbers) {
  // One value per enum whose number a stored file or a caller may rely on.
  EXPECT_EQ(to_interface_code(render::PalettePreset::iron), ACS_PALETTE_IRON);
  EXPECT_EQ(to_interface_code(render::DistributionMode::signal_linear), ACS_DIST_SIGNAL_LINEAR);
  EXPECT_EQ(to_interface_code(render::FusionMode::picture_in_picture), ACS_FUSION_PICTURE_IN_PICTURE);
  EXPECT_EQ(to_interface_code(render::ColorMode::black_and_white), ACS_COLOR_MODE_BLACK_AND_WHITE);
  EXPECT_EQ(to_interface_code(render::ColorSpace::bgra), ACS_COLOR_SPACE_BGRA);
  for (const int32_t code : {ACS_CELSIUS, ACS_FAHRENHEIT, ACS_KELVIN})
    EXPECT_EQ(to_interface_code(temperature_unit_from_code(code)), code);
  // The loop goes from code to unit and back, which would also succeed if two units were exchanged
  // both ways. This line fixes one of them by name.
  EXPECT_EQ(to_interface_code(TemperatureUnit::fahrenheit), ACS_FAHRENHEIT);
  EXPECT_EQ(save_format_from_code(ACS_FILE_FORMAT_JPEG), SaveFormat::radiometric_jpeg);
  EXPECT_EQ(to_interface_code(RecorderState::paused), ACS_RECORDER_STATE_PAUSED);
}

TEST(InterfaceCodes, UnknownCodesAreInvalidArgumentsNamingTheCode) {
  struct Case {
    const char* what;
    // The conversions return different enums. Wrapping each in a lambda that drops the result
    // gives them one common pointer type.
    void (*convert)(int32_t);
    int32_t code;
  };
  // Each code lies just outside its range, either one past the end or, for the distribution mode,
  // one before the start. The text in front is also part of the expected message.
  const Case cases[] = {
      {"palette preset", [](int32_t c) { palette_preset_from_code(c); }, ACS_PALETTE_WHITEHOT + 1},
      {"colour distribution mode", [](int32_t c) { distribution_mode_from_code(c); }, -1},
      {"fusion mode", [](int32_t c) { fusion_mode_from_code(c); }, ACS_FUSION_COLOR_NIGHT_VISION + 1},
      {"colour mode", [](int32_t c) { color_mode_from_code(c); }, 2},
      {"temperature unit", [](int32_t c) { temperature_unit_from_code(c); }, 3},
      {"file format", [](int32_t c) { save_format_from_code(c); }, ACS_FILE_FORMAT_FFF + 1},
  };
  for (const auto& c : cases) {
    try {
      c.convert(c.code);
      // Reached when nothing was thrown. The failure is recorded and the loop goes on to the
      // remaining conversions.
      ADD_FAILURE() << "no error for " << c.what << " " << c.code;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), ErrorCode::invalid_argument) << c.what;
      // The message is compared as a whole, so its wording is part of what is tested: code 3 must
      // give "unknown temperature unit 3".
      EXPECT_EQ(std::string(e.what()), std::string("unknown ") + c.what + " " + std::to_string(c.code));
    }
  }
  // Colour spaces stand outside the table because an unknown code gives an empty optional here and
  // not an exception.
  EXPECT_FALSE(color_space_from_code(ACS_COLOR_SPACE_GRAY + 1).has_value());
}

TEST(InterfaceCodes, IsothermTypesAndFillsRoundTripWithTheirNumbers) {
  ACS_Isotherm_Type interval{};
  interval.type = ACS_ISOTHERM_INTERVAL;
  interval.value.interval.min = ACS_ThermalValue{20.0, ACS_CELSIUS, 1};
  interval.value.interval.max = ACS_ThermalValue{30.0, ACS_CELSIUS, 1};
  // The value goes into the engine's type and out again, so a field dropped in either direction
  // would show. The bounds are compared exactly, since 20 and 30 must come back unchanged.
  const ACS_Isotherm_Type back = to_interface(isotherm_type_from_interface(interval));
  EXPECT_EQ(back.type, ACS_ISOTHERM_INTERVAL);
  EXPECT_EQ(back.value.interval.min.value, 20.0);
  EXPECT_EQ(back.value.interval.max.value, 30.0);
  EXPECT_EQ(back.value.interval.max.unit, ACS_CELSIUS);

  ACS_Isotherm_FillMode linked{};
  linked.type = ACS_FILLMODE_BLENDED_COLOR;
  linked.value.color.blendingMode = ACS_BLENDING_LINKED_Y;
  linked.value.color.color = ACS_Ycbcr{10, 20, 30};
  const ACS_Isotherm_FillMode fill = to_interface(isotherm_fill_from_interface(linked));
  EXPECT_EQ(fill.type, ACS_FILLMODE_BLENDED_COLOR);
  EXPECT_EQ(fill.value.color.blendingMode, ACS_BLENDING_LINKED_Y);
  // The third component is enough to show that the colour was carried over in its order: 30 is the
  // last of 10, 20, 30.
  EXPECT_EQ(fill.value.color.color.cr, 30);

  ACS_Isotherm_Type unsupported{};
  // The header has a name for this type, but the engine has no counterpart, so it is refused.
  unsupported.type = ACS_ISOTHERM_UNSUPPORTED;
  EXPECT_THROW(isotherm_type_from_interface(unsupported), EngineError);
  // The rest of the fill was accepted above, so the exception can be put down to the blending
  // mode, one past the last code.
  linked.value.color.blendingMode = ACS_BLENDING_LINKED_Y + 1;
  EXPECT_THROW(isotherm_fill_from_interface(linked), EngineError);
}

TEST(InterfaceCodes, CameraInterfaceMasksNameTheirInterfacesOnly) {
  using camera::CameraInterface;
  // A mask with a single known bit must give a list with just that interface, and the interface
  // must give the same bit back.
  for (const auto& pair : camera_interface_codes()) {
    EXPECT_EQ(camera_interfaces_from_mask(static_cast<uint32_t>(pair.code)), std::vector{pair.value});
    EXPECT_EQ(to_interface_code(pair.value), static_cast<uint32_t>(pair.code));
  }
  EXPECT_EQ(to_interface_code(CameraInterface::usb), uint32_t{ACS_COMM_INTERFACE_USB});
  EXPECT_EQ(to_interface_code(CameraInterface::network), uint32_t{ACS_COMM_INTERFACE_NETWORK});
  EXPECT_EQ(to_interface_code(CameraInterface::emulator), uint32_t{ACS_COMM_INTERFACE_EMULATOR});
  // A combined mask gives one entry per bit. The vectors are compared in order, so the order of
  // the list is fixed as well.
  EXPECT_EQ(camera_interfaces_from_mask(ACS_COMM_INTERFACE_USB | ACS_COMM_INTERFACE_NETWORK |
                                        ACS_COMM_INTERFACE_EMULATOR),
            (std::vector{CameraInterface::usb, CameraInterface::network, CameraInterface::emulator}));
  // An empty mask is refused, as are bits that belong to no interface. The last mask mixes a known
  // bit with an unknown one: it must be refused as a whole, not cut down to the part that is
  // known.
  for (const uint32_t mask : {0u, 4u, 16u, uint32_t{ACS_COMM_INTERFACE_USB} | 4u}) {
    try {
      camera_interfaces_from_mask(mask);
      ADD_FAILURE() << "no error for mask " << mask;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), ErrorCode::invalid_argument);
      // The message shows the whole mask as a decimal number, not just the unknown bit.
      EXPECT_EQ(std::string(e.what()), "unknown interface mask " + std::to_string(mask));
    }
  }
}

}  // namespace
}  // namespace quarn
