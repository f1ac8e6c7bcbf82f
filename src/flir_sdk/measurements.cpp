// Reading every measurement shape of an image into MeasurementData records.
#include <functional>
#include <optional>
#include <vector>

#include "flir_sdk/check_error.h"
#include "flir_sdk/measurement_lists.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

IntPair pair_of(ACS_Point p) {
  return {p.x, p.y};
}

// Appends one record per item; a failure ends this kind, keeping the records
// made so far.
template <typename List, typename Item>
void read_kind(const MeasurementListFunctions<List, Item>& f, ACS_Measurements* collection, const char* mtype,
               const std::function<void(Item*, MeasurementData&)>& fill, std::vector<MeasurementData>& out) {
  // The try block covers a single kind, so when reading the rectangles fails, get_measurements
  // still goes on to the ellipses.
  try {
    const OwnedMeasurementList<List, Item> list(f, collection);
    if (!list.exists()) return;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
      Item* item = list.item(i);
      ACS_MeasurementShape* shape = f.as_shape(item);
      // The record is built apart from the output and appended only after fill has succeeded. If
      // the third of five items throws, out gains the first two and no half-filled record, and the
      // last two are not tried.
      MeasurementData record(mtype, _shape_label(shape), _shape_id(shape));
      fill(item, record);
      out.push_back(std::move(record));
    }
  } catch (...) {
  }
}

// Fields a line's marker gives; a failing step keeps the fields read before it.
void _read_marker(ACS_MeasurementMarker* marker, MeasurementData& record) {
  if (marker == nullptr) return;
  try {
    record.min_temp = sdk().ACS_MeasurementMarker_getMinValue(marker).value;
    record.max_temp = sdk().ACS_MeasurementMarker_getMaxValue(marker).value;
    record.avg_temp = sdk().ACS_MeasurementMarker_getAvgValue(marker).value;
    record.has_min_marker = sdk().ACS_MeasurementMarker_getMinMarker(marker);
    record.has_max_marker = sdk().ACS_MeasurementMarker_getMaxMarker(marker);
    // A position is asked for only when its marker is shown; otherwise the record's position field
    // stays as it was constructed.
    if (record.has_min_marker)
      record.min_marker_pos = pair_of(sdk().ACS_MeasurementMarker_getMinMarkerPosition(marker));
    if (record.has_max_marker)
      record.max_marker_pos = pair_of(sdk().ACS_MeasurementMarker_getMaxMarkerPosition(marker));
  } catch (...) {
  }
}

// The engine's values of an area or polyline, by the coverage rule its
// delta uses too; none when the shape covers no pixel of the image.
void _read_shape_values(ACS_MeasurementShape* shape, MeasurementData& record) {
  // When the SDK answers false, the function returns before any field is written, so the record
  // still counts as having no values. When it answers true, both markers are switched on without
  // asking for the shape's own marker flags.
  ACS_ShapeValues values{};
  if (shape == nullptr || !sdk().ACS_MeasurementShape_getValues(shape, &values)) return;
  record.min_temp = values.min.value;
  record.max_temp = values.max.value;
  record.avg_temp = values.average.value;
  record.has_min_marker = true;
  record.has_max_marker = true;
  record.min_marker_pos = pair_of(values.minPosition);
  record.max_marker_pos = pair_of(values.maxPosition);
}

// Takes over the list: it is freed here on success and on failure, so the caller must not use or
// free it afterwards. A null list gives no points.
std::vector<IntPair> read_points(ACS_ListPoint* list) {
  std::vector<IntPair> points;
  if (list == nullptr) return points;
  try {
    const size_t count = sdk().ACS_ListPoint_size(list);
    for (size_t i = 0; i < count; ++i) points.push_back(pair_of(sdk().ACS_ListPoint_item(list, i)));
  } catch (...) {
    // Freed by hand before the exception goes on to read_kind, which drops the current record and
    // ends the polylines.
    sdk().ACS_ListPoint_free(list);
    throw;
  }
  sdk().ACS_ListPoint_free(list);
  return points;
}

}  // namespace

int32_t _shape_id(ACS_MeasurementShape* shape) {
  return sdk().ACS_MeasurementShape_getId(shape);
}

std::string _shape_label(ACS_MeasurementShape* shape) {
  // The string object belongs to this function once returned. Its text is decoded into a
  // std::string before the object is freed, and a failure while decoding frees it too before
  // passing the exception on. A null object counts as an empty label, which
  // auto_assign_measurement_labels treats as a shape still to be labelled.
  ACS_String* label = sdk().ACS_MeasurementShape_getLabel(shape);
  if (label == nullptr) return {};
  std::string text;
  try {
    text = decode_utf8_lossy(sdk().ACS_String_get(label));
  } catch (...) {
    sdk().ACS_String_free(label);
    throw;
  }
  sdk().ACS_String_free(label);
  return text;
}

// Returns the records grouped by kind in the order of the calls below, not in the order the shapes
// were added. Failures inside a kind are swallowed by read_kind, so a short result can also mean
// that some shapes could not be read.
std::vector<MeasurementData> ThermalImage::get_measurements() {
  std::vector<MeasurementData> out;
  ACS_Measurements* collection = sdk().ACS_ThermalImage_getMeasurements(_ptr);
  if (collection == nullptr) return out;

  // The template arguments are written out because they cannot be deduced from a lambda passed as
  // a std::function.
  read_kind<ACS_ListMeasurementSpot, ACS_MeasurementSpot>(
      QUARN_MEASUREMENT_LIST(Spot), collection, "spot",
      [&](ACS_MeasurementSpot* spot, MeasurementData& r) {
        const ACS_Point p = sdk().ACS_MeasurementSpot_getPosition(spot);
        r.position = pair_of(p);
        r.value = sdk().ACS_MeasurementSpot_getValue(spot).value;
      },
      out);
  read_kind<ACS_ListMeasurementRectangle, ACS_MeasurementRectangle>(
      QUARN_MEASUREMENT_LIST(Rectangle), collection, "rectangle",
      [&](ACS_MeasurementRectangle* rect, MeasurementData& r) {
        const ACS_Point p = sdk().ACS_MeasurementRectangle_getPosition(rect);
        ACS_MeasurementArea* area = sdk().ACS_MeasurementRectangle_asMeasurementArea(rect);
        // Without an area the rectangle is still reported, with size 0 by 0.
        const int32_t w = area ? sdk().ACS_MeasurementArea_getWidth(area) : 0;
        const int32_t h = area ? sdk().ACS_MeasurementArea_getHeight(area) : 0;
        r.position = pair_of(p);
        r.size = IntPair{w, h};
        _read_shape_values(sdk().ACS_MeasurementRectangle_asMeasurementShape(rect), r);
      },
      out);
  read_kind<ACS_ListMeasurementEllipse, ACS_MeasurementEllipse>(
      QUARN_MEASUREMENT_LIST(Ellipse), collection, "ellipse",
      [&](ACS_MeasurementEllipse* ellipse, MeasurementData& r) {
        // Position is the centre and size holds the radii, so {50, 40} with {10, 5} reaches from x
        // 40 to 60. Code that handles records of several kinds must not read this size as a width
        // and height.
        const ACS_Point c = sdk().ACS_MeasurementEllipse_getPosition(ellipse);
        const int32_t rx = sdk().ACS_MeasurementEllipse_getRadiusX(ellipse);
        const int32_t ry = sdk().ACS_MeasurementEllipse_getRadiusY(ellipse);
        r.position = pair_of(c);
        r.size = IntPair{rx, ry};
        _read_shape_values(sdk().ACS_MeasurementEllipse_asMeasurementShape(ellipse), r);
      },
      out);
  read_kind<ACS_ListMeasurementPolyline, ACS_MeasurementPolyline>(
      QUARN_MEASUREMENT_LIST(Polyline), collection, "polyline",
      [&](ACS_MeasurementPolyline* polyline, MeasurementData& r) {
        // Read before the values, so a polyline whose points cannot be read gives no record at
        // all, while one without values still keeps its points.
        std::vector<IntPair> points = read_points(sdk().ACS_MeasurementPolyline_getPolylinePoints(polyline));
        _read_shape_values(sdk().ACS_MeasurementPolyline_asMeasurementShape(polyline), r);
        r.points = std::move(points);
      },
      out);
  read_kind<ACS_ListMeasurementLine, ACS_MeasurementLine>(
      QUARN_MEASUREMENT_LIST(Line), collection, "line",
      [&](ACS_MeasurementLine* line, MeasurementData& r) {
        // Lines get their values from a marker, not from _read_shape_values, so here the marker
        // flags are the SDK's own. No end points are recorded.
        _read_marker(sdk().ACS_MeasurementLine_asMeasurementMarker(line), r);
      },
      out);
  read_kind<ACS_ListMeasurementDelta, ACS_MeasurementDelta>(
      QUARN_MEASUREMENT_LIST(Delta), collection, "delta",
      [&](ACS_MeasurementDelta* delta, MeasurementData& r) {
        // Only the difference is kept; the record does not say which shapes it compares.
        r.delta_value = sdk().ACS_MeasurementDelta_getDeltaValue(delta).value;
      },
      out);
  read_kind<ACS_ListMeasurementReference, ACS_MeasurementReference>(
      QUARN_MEASUREMENT_LIST(Reference), collection, "reference",
      [&](ACS_MeasurementReference* reference, MeasurementData& r) {
        // The engine answers in the image's current unit (ARCHITECTURE.md,
        // "Contracts"); the access layer passes it on unchanged.
        r.value = sdk().ACS_MeasurementReference_getValue(reference).value;
      },
      out);
  return out;
}

}  // namespace flir_sdk
