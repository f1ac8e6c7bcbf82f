// The isotherm operations' calls into the SDK where their order matters:
// which lookup list is kept and released when, and the fixed error of a
// missing collection. Everything else runs against the real engine
// (isotherms_end_to_end_test.cpp).
#include <gtest/gtest.h>

#include <deque>

#include "fake_sdk.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::handle;

// One isotherm of the scripted collection. Removal only sets the flag, so the positions and
// addresses of the others stay as they are.
struct FakeIsotherm {
  size_t id;
  ACS_Isotherm_Type type;
  ACS_Isotherm_FillMode fill;
  bool removed = false;
};
// A deque because push_back leaves its elements where they are: their addresses are handed out as
// ACS_Isotherm handles and must outlive later additions.
std::deque<FakeIsotherm> isotherms;
std::vector<uintptr_t> lists_freed;
// Starts at 1 so that no list handle is null. It runs on from test to test, so expectations are
// relative to its current value.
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
      // Ids start at 5 (the first is 5, the second 6), so an id mistaken for a list position does
      // not find its isotherm.
      isotherms.push_back({isotherms.size() + 5, *type, *fill});
      return reinterpret_cast<ACS_Isotherm*>(&isotherms.back());
    };
    api.ACS_Isotherms_getAll = [](ACS_Isotherms*) { return handle<ACS_ListIsotherm>(next_list++); };
    api.ACS_ListIsotherm_size = [](const ACS_ListIsotherm*) { return isotherms.size(); };
    // A removed isotherm keeps its slot in the list and reads as null, so callers have to skip
    // null items.
    api.ACS_ListIsotherm_item = [](ACS_ListIsotherm*, size_t i) {
      return isotherms[i].removed ? nullptr : reinterpret_cast<ACS_Isotherm*>(&isotherms[i]);
    };
    api.ACS_ListIsotherm_free = [](ACS_ListIsotherm* l) {
      // Undoes the multiplication by 16 in handle(), giving back the list number.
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

TEST_F(IsothermsTest, EachLookupReplacesTheKeptListAndCloseReleasesTheLast) {
  ThermalImage image("/x.jpg");
  const size_t a = image.add_isotherm_above(30.0);
  const size_t b = image.add_isotherm_below(10.0);
  // The number the next lookup's list will get.
  const uintptr_t first_list = next_list;
  image.update_isotherm_color(a, ACS_Rgb{1, 2, 3});
  // The list of the first lookup is still held, since the isotherm found in it is used through it.
  EXPECT_TRUE(lists_freed.empty());
  image.update_isotherm_color(b, ACS_Rgb{4, 5, 6}, BLENDING_TRANSPARENT);
  EXPECT_EQ(lists_freed, std::vector<uintptr_t>{first_list});
  image.close();
  EXPECT_EQ(lists_freed, (std::vector<uintptr_t>{first_list, first_list + 1}));
  EXPECT_EQ(isotherms[1].fill.value.color.blendingMode, BLENDING_TRANSPARENT);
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
