// Standard labels for new shapes: the kind's prefix and the lowest free number.
#include <gtest/gtest.h>

#include "flir_sdk/measurement_labels.h"

namespace flir_sdk {
namespace {

TEST(StandardLabelsTest, NextLabelFillsTheGapsOfItsKind) {
  std::vector<MeasurementData> records;
  for (const auto& [kind, label] : std::vector<std::pair<std::string, std::string>>{
           {"spot", "Sp1"}, {"spot", "Sp3"}, {"rectangle", "1"}, {"polyline", "Pl1"}, {"ellipse", "Bx1"}}) {
    records.emplace_back(kind, label, 1);
  }
  EXPECT_EQ(next_standard_label("spot", records), "Sp2");
  // Any kind's label counts as taken.
  EXPECT_EQ(next_standard_label("rectangle", records), "Bx2");
  EXPECT_EQ(next_standard_label("ellipse", records), "El1");
  EXPECT_EQ(next_standard_label("polyline", records), "Pl2");
  EXPECT_EQ(next_standard_label("spot", {}), "Sp1");
  for (const char* kind : {"line", "delta", "reference", "other"}) {
    EXPECT_EQ(next_standard_label(kind, records), std::nullopt) << kind;
  }
}

}  // namespace
}  // namespace flir_sdk
