#include <gtest/gtest.h>

#include <deque>

#include "fake_sdk.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::handle;

struct FakeIsotherm {
  size_t id;
  ACS_Isotherm_Type type;
  ACS_Isotherm_FillMode fill;
  bool removed = false;
};
std::deque<FakeIsotherm> isotherms;
std::vector<uintptr_t> lists_freed;
uintptr_t next_list = 1;

FakeIsotherm* iso(const void* h) {
  return reinterpret_cast<FakeIsotherm*>(const_cast<void*>(h));
}

// Lists encode how many live isotherms they hold; items index into the deque.
class IsothermsTest : public ::testing::Test {
 protected:
  IsothermsTest() {
    isotherms.clear();
    lists_freed.clear();
    SdkApi& api = sdk();
    api.ACS_ThermalImage_getIsotherms = [](ACS_ThermalImage*) {
      fake().record("getIsotherms");
      return handle<ACS_Isotherms>(70);
    };
    api.ACS_Isotherms_size = [](const ACS_Isotherms*) {
      return static_cast<size_t>(
          std::count_if(isotherms.begin(), isotherms.end(), [](auto& i) { return !i.removed; }));
    };
    api.ACS_Isotherms_add = [](ACS_Isotherms*, const ACS_Isotherm_Type* type,
                               const ACS_Isotherm_FillMode* fill) {
      fake().record("Isotherms_add");
      isotherms.push_back({isotherms.size() + 5, *type, *fill});
      return reinterpret_cast<ACS_Isotherm*>(&isotherms.back());
    };
    api.ACS_Isotherms_getAll = [](ACS_Isotherms*) { return handle<ACS_ListIsotherm>(next_list++); };
    api.ACS_ListIsotherm_size = [](const ACS_ListIsotherm*) { return isotherms.size(); };
    api.ACS_ListIsotherm_item = [](ACS_ListIsotherm*, size_t i) {
      return isotherms[i].removed ? nullptr : reinterpret_cast<ACS_Isotherm*>(&isotherms[i]);
    };
    api.ACS_ListIsotherm_free = [](ACS_ListIsotherm* l) {
      lists_freed.push_back(reinterpret_cast<uintptr_t>(l) / 16);
    };
    api.ACS_Isotherm_getId = [](const ACS_Isotherm* i) { return iso(i)->id; };
    api.ACS_Isotherm_setType = [](ACS_Isotherm* i, const ACS_Isotherm_Type* t) { iso(i)->type = *t; };
    api.ACS_Isotherm_setFillMode = [](ACS_Isotherm* i, const ACS_Isotherm_FillMode* f) { iso(i)->fill = *f; };
    api.ACS_Isotherms_remove = [](ACS_Isotherms*, size_t id) {
      for (auto& i : isotherms)
        if (i.id == id) i.removed = true;
    };
    api.ACS_Ycbcr_fromRgb = [](ACS_Rgb rgb) { return ACS_Ycbcr{rgb.r, rgb.g, rgb.b}; };
  }
  testing::FakeSdkScope scope_;
};

TEST_F(IsothermsTest, CountAndIdsFollowTheSdk) {
  ThermalImage image("/x.jpg");
  EXPECT_EQ(image.get_isotherms_count(), 0u);
  EXPECT_TRUE(image.get_isotherm_ids().empty());
  const size_t a = image.add_isotherm_above(30.0);
  const size_t b = image.add_isotherm_below(10.0);
  EXPECT_EQ(image.get_isotherm_ids(), (std::vector<size_t>{a, b}));
  EXPECT_EQ(image.get_isotherms_count(), 2u);
}

TEST_F(IsothermsTest, HumidityDefaultsAndSolidColour) {
  ThermalImage image("/x.jpg");
  image.set_temperature_unit(TemperatureUnit::FAHRENHEIT);
  image.add_isotherm_humidity();
  const FakeIsotherm& i = isotherms.at(0);
  EXPECT_EQ(i.type.type, ISOTHERM_HUMIDITY);
  EXPECT_EQ(i.type.value.humidity.airHumidity, 50.0f);
  EXPECT_EQ(i.type.value.humidity.airHumidityAlarmLevel, 80.0f);
  EXPECT_EQ(i.type.value.humidity.atmosphericTemperature.value, 20.0);
  EXPECT_EQ(i.type.value.humidity.atmosphericTemperature.unit, 0);
  EXPECT_EQ(i.type.value.humidity.dewPointTemperature.state, 0) << "unfilled fields stay zero";
  EXPECT_EQ(i.fill.type, FILLMODE_BLENDED_COLOR);
  EXPECT_EQ(i.fill.value.color.blendingMode, BLENDING_SOLID);
  EXPECT_EQ(
      (std::array{i.fill.value.color.color.y, i.fill.value.color.color.cb, i.fill.value.color.color.cr}),
      (std::array<uint8_t, 3>{0, 191, 191}));
}

TEST_F(IsothermsTest, UpdateTypeFillsMissingValuesWithDefaults) {
  ThermalImage image("/x.jpg");
  const size_t id = image.add_isotherm_above(30.0);
  IsothermValues values;
  values.min_val = 12.0;
  image.update_isotherm_type(id, ISOTHERM_INTERVAL, values);
  EXPECT_EQ(isotherms[0].type.type, ISOTHERM_INTERVAL);
  EXPECT_EQ(isotherms[0].type.value.interval.min.value, 12.0);
  EXPECT_EQ(isotherms[0].type.value.interval.max.value, 0.0);
}

TEST_F(IsothermsTest, EachLookupReplacesTheKeptListAndCloseReleasesTheLast) {
  ThermalImage image("/x.jpg");
  const size_t a = image.add_isotherm_above(30.0);
  const size_t b = image.add_isotherm_below(10.0);
  const uintptr_t first_list = next_list;
  image.update_isotherm_color(a, ACS_Rgb{1, 2, 3});
  EXPECT_TRUE(lists_freed.empty());
  image.update_isotherm_color(b, ACS_Rgb{4, 5, 6}, BLENDING_TRANSPARENT);
  EXPECT_EQ(lists_freed, std::vector<uintptr_t>{first_list});
  image.close();
  EXPECT_EQ(lists_freed, (std::vector<uintptr_t>{first_list, first_list + 1}));
  EXPECT_EQ(isotherms[1].fill.value.color.blendingMode, BLENDING_TRANSPARENT);
}

TEST_F(IsothermsTest, RemovedIdIsNotFound) {
  ThermalImage image("/x.jpg");
  const size_t id = image.add_isotherm_interval(1.0, 2.0);
  image.remove_isotherm(id);
  try {
    image.update_isotherm_color(id, ACS_Rgb{0, 0, 0});
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()), "Isotherm " + std::to_string(id) + " not found");
  }
}

TEST_F(IsothermsTest, AddErrorsCarryTheirKind) {
  fake().failing_function = "Isotherms_add";
  ThermalImage image("/x.jpg");
  try {
    image.add_isotherm_insulation();
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Isotherms_add insulation: ", 0), 0u) << e.what();
  }
}

TEST_F(IsothermsTest, MissingCollection) {
  sdk().ACS_ThermalImage_getIsotherms = [](ACS_ThermalImage*) -> ACS_Isotherms* { return nullptr; };
  ThermalImage image("/x.jpg");
  try {
    image.get_isotherms_count();
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "getIsotherms returned NULL");
  }
}

}  // namespace
}  // namespace flir_sdk
