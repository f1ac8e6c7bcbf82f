#pragma once
// Fake measurement collection: shapes live in a deque and every SDK handle of
// a shape (item, shape view, area view, marker view) is the address of its
// FakeShape, so the fakes need no lookup tables.
#include <atlas_c_sdk.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace flir_sdk::testing {

struct FakeShape {
  std::string kind;  // "Spot", "Rectangle", "Ellipse", "Polyline", "Line", "Delta", "Reference"
  int32_t id = 0;
  std::string label;
  ACS_Point position{0, 0};
  int32_t a = 0;  // width or x radius
  int32_t b = 0;  // height or y radius
  std::vector<ACS_Point> points;
  double value = 0.0;  // spot, delta or reference value
  // What the engine gives an area, polyline or line; nothing: it covers no
  // pixel of the image.
  std::optional<ACS_ShapeValues> values;
  bool removed = false;
};

struct FakeMeasurements {
  std::deque<FakeShape> shapes;
  bool collection = true;
  int32_t next_id = 100;
  FakeShape& add(const std::string& kind, const std::string& label = "");
};

FakeMeasurements& fake_measurements();

// Installs every measurement function over the current FakeSdkScope; call
// once per test after the scope exists.
void install_measurement_fakes();

}  // namespace flir_sdk::testing
