// The objects behind the measurement handles of the C interface. A shape
// keeps its geometry in thermal-sensor pixels; values are computed on demand
// from the image it belongs to, so they follow every parameter change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "records/measurement_record.h"

namespace quarn::measure {

enum class Kind { spot, rectangle, ellipse, polyline, line, delta, reference, opaque };

}  // namespace quarn::measure

struct ACS_Measurements_;

struct ACS_MeasurementShape_ {
  explicit ACS_MeasurementShape_(quarn::measure::Kind k) : kind(k) {}
  virtual ~ACS_MeasurementShape_() = default;

  quarn::measure::Kind kind;
  ACS_Measurements_* owner = nullptr;  // the collection holding this shape
  int32_t id = 0;
  std::string label;
  bool marker_min = true;
  bool marker_max = true;
  // As read from the file: flags and tool-local values go back unchanged.
  quarn::records::MeasurementTool stored;
};

struct ACS_MeasurementArea_ {
  int32_t width = 0;
  int32_t height = 0;
};

struct ACS_MeasurementSpot_ : ACS_MeasurementShape_ {
  ACS_MeasurementSpot_() : ACS_MeasurementShape_(quarn::measure::Kind::spot) {}
  ACS_Point position{};
};

struct ACS_MeasurementRectangle_ : ACS_MeasurementShape_ {
  ACS_MeasurementRectangle_() : ACS_MeasurementShape_(quarn::measure::Kind::rectangle) {}
  ACS_Point position{};
  ACS_MeasurementArea_ area;
};

struct ACS_MeasurementEllipse_ : ACS_MeasurementShape_ {
  ACS_MeasurementEllipse_() : ACS_MeasurementShape_(quarn::measure::Kind::ellipse) {}
  ACS_Point centre{};
  int32_t radius_x = 0;
  int32_t radius_y = 0;
};

struct ACS_MeasurementPolyline_ : ACS_MeasurementShape_ {
  ACS_MeasurementPolyline_() : ACS_MeasurementShape_(quarn::measure::Kind::polyline) {}
  std::vector<ACS_Point> points;
};

struct ACS_MeasurementLine_;

// Marker view of a line: min/max/avg along it and where they are.
struct ACS_MeasurementMarker_ {
  ACS_MeasurementLine_* line = nullptr;
};

struct ACS_MeasurementLine_ : ACS_MeasurementShape_ {
  ACS_MeasurementLine_() : ACS_MeasurementShape_(quarn::measure::Kind::line) { marker.line = this; }
  ACS_Point start{};
  ACS_Point end{};
  ACS_MeasurementMarker_ marker;
};

// Difference between two other shapes' values, named by their ids.
struct ACS_MeasurementDelta_ : ACS_MeasurementShape_ {
  ACS_MeasurementDelta_() : ACS_MeasurementShape_(quarn::measure::Kind::delta) {}
  int32_t first_id = 0;
  int32_t second_id = 0;
};

struct ACS_MeasurementReference_ : ACS_MeasurementShape_ {
  ACS_MeasurementReference_() : ACS_MeasurementShape_(quarn::measure::Kind::reference) {}
  double kelvin = 273.15;
};

// A tool this engine does not model (alarms, line end points...): kept so a
// save writes it back.
struct OpaqueMeasurement : ACS_MeasurementShape_ {
  OpaqueMeasurement() : ACS_MeasurementShape_(quarn::measure::Kind::opaque) {}
};
