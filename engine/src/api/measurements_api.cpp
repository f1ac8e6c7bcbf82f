// Measurement collection, shapes and their values through the C interface.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/api_guard.h"
#include "api/geometry_codes.h"
#include "api/measurement_handles.h"
#include "api/point_list_object.h"
#include "api/string_objects.h"
#include "api/thermal_image_object.h"
#include "api/unit_codes.h"
#include "measure/image_measurements.h"
#include "measure/shape_values.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;
using quarn::measure::Kind;

// Lets C callers list, read, add, move and remove measurement shapes, and build the point lists
// that polylines need. Handles are turned back into engine objects by object_of, and lookups,
// readouts and edits run inside guarded, which is given the value to return on failure. Readouts
// reach the image through the shape's owner and tag temperatures with the image's unit. New and
// moved geometry must pass a storability check before it is kept, so a refused edit leaves the old
// state. Lists belong to the caller, while the shapes they point to do not.
template <typename Item>
struct MeasurementList {
  // Plain pointers that own nothing: freeing a list leaves the shapes alone, and a list does not
  // keep a shape alive once it is removed from its collection.
  std::vector<Item*> items;
};

// The C interface needs a distinct struct name for each kind of list, which a template cannot
// supply. The macro derives one named struct per kind from the shared template, and K must be
// spelled as both the interface and quarn::measure spell it.
#define ACS_DEFINE_LIST_STRUCT(K) \
  struct ACS_ListMeasurement##K##_ : MeasurementList<quarn::measure::K> {};
ACS_DEFINE_LIST_STRUCT(Spot)
ACS_DEFINE_LIST_STRUCT(Rectangle)
ACS_DEFINE_LIST_STRUCT(Ellipse)
ACS_DEFINE_LIST_STRUCT(Polyline)
ACS_DEFINE_LIST_STRUCT(Line)
ACS_DEFINE_LIST_STRUCT(Delta)
ACS_DEFINE_LIST_STRUCT(Reference)
#undef ACS_DEFINE_LIST_STRUCT

namespace {

// Finds the image a shape is measured on, by way of the collection that owns it. A shape with no
// owner, or whose collection has no image, throws here. Callers that get past this call may
// therefore use shape.owner without testing it again.
const quarn::ImageData& data_of(const quarn::measure::Shape& shape) {
  if (shape.owner == nullptr || shape.owner->data == nullptr)
    throw EngineError(quarn::ErrorCode::null_handle, "measurement belongs to no image");
  return *shape.owner->data;
}

// Only labels the number, without converting it: the value must already be in the image's current
// unit. A stored kelvin value has to go through kelvin_to_unit first, as the reference readout
// does.
ACS_ThermalValue value_in_unit(double value, const quarn::ImageData& data) {
  return ACS_ThermalValue{value, quarn::to_interface_code(data.unit()), 1};
}

// Copies the caller's points into engine points, so the list may be freed straight after the call.
// An empty list gives an empty vector, and the polyline functions do their own test for at least
// two points.
std::vector<quarn::Point> points_of(const ACS_ListPoint* list) {
  std::vector<quarn::Point> points;
  for (const ACS_Point& point : require(list, "point list").points)
    points.push_back(quarn::point_from_interface(point));
  return points;
}

// Looks up a shape by kind and id, and gives null when there is none. The static_cast checks
// nothing at run time, so Item must be the class that belongs to `kind`; a mismatched pair would
// treat one shape's memory as another's.
template <typename Item>
Item* find_item(ACS_Measurements* collection, Kind kind, int32_t id) {
  auto& c = require(quarn::object_of(collection), "measurements");
  return static_cast<Item*>(quarn::measure::find_shape(c, kind, id));
}

// A coordinate computed in 64 bits, refused when the record cannot store it
// (the C interface's int32_t could not even hold some).
int32_t coordinate(int64_t value) {
  // Both limits are allowed. A point at x = 32760 moved by 7 gives 32767 and passes; moved by 8 it
  // gives 32768 and throws.
  if (value < INT16_MIN || value > INT16_MAX) {
    throw EngineError(quarn::ErrorCode::invalid_argument,
                      "measurement coordinate " + std::to_string(value) +
                          " lies outside -32768..32767, the range a measurement "
                          "record stores");
  }
  return static_cast<int32_t>(value);
}

// Common last step for new shapes with geometry. Item types are deduced from the pointer, so the
// caller gets back a reference of the concrete type that handle_of needs.
template <typename Shape>
Shape& add_checked(ACS_Measurements* measurements, std::unique_ptr<Shape> shape) {
  auto& collection = require(quarn::object_of(measurements), "measurements");
  // Must come before the shape is handed over: if it throws, the unique_ptr destroys the shape and
  // the collection has not changed.
  quarn::measure::require_storable(*shape);
  return quarn::measure::add_shape(collection, std::move(shape));
}

// Checks a copy with the new geometry, then changes the shape.
template <typename Shape, typename Change>
Shape* move_checked(ACS_Measurements* measurements, Kind kind, int32_t id, const char* what, Change change) {
  // `change` is called twice, first on the trial copy and then on the real shape, so it must give
  // the same result both times and must not move from what it captures.
  auto* item = find_item<Shape>(measurements, kind, id);
  if (item == nullptr)
    throw EngineError(quarn::ErrorCode::no_data,
                      std::string(what) + " id=" + std::to_string(id) + " not found");
  // The trial copy takes over only the label and the stored data besides the new geometry. It
  // never joins a collection, and its id, owner and marker flags keep their defaults.
  Shape candidate;
  candidate.label = item->label;
  candidate.stored = item->stored;
  change(candidate);
  quarn::measure::require_storable(candidate);
  // Reached only when the trial copy was accepted, so a refused move leaves the shape and the
  // modified flag as they were. The shape is changed in place, which keeps handles to it valid.
  change(*item);
  quarn::object_of(measurements)->modified = true;
  return item;
}

// Shared path of the marker readouts that need temperatures. A marker leads back to its line, the
// line to its image, and `pick` chooses one figure from the line's statistics. The statistics are
// worked out afresh on each call, so reading minimum, maximum and average costs three passes.
// Result must be given by the caller, since it appears in no parameter.
template <typename Result, typename Pick>
Result from_line_statistics(const ACS_MeasurementMarker* marker, Pick pick) {
  return guarded<Result>(Result{}, [&] {
    auto& line = *require(quarn::object_of(marker), "marker").line;
    auto& image = data_of(line);
    return pick(quarn::measure::line_statistics(quarn::measure::grid_of(image), line), image);
  });
}

}  // namespace

extern "C" {

// The handle refers to the collection kept with the image, not to a copy, so edits through it are
// seen by later calls on the same image.
ACS_API ACS_Measurements* ACS_ThermalImage_getMeasurements(ACS_ThermalImage* image) {
  return guarded<ACS_Measurements*>(nullptr, [&] {
    auto& target = require(image, "image");
    return quarn::handle_of(&quarn::measure::measurements_of(target.measurements, target.data));
  });
}

// Writes the five list functions of one kind: get, size, item, free and the cast to the general
// shape. The list is held by a unique_ptr until it is filled, so an exception while gathering the
// shapes does not leak it. The cast to Shape is made on the engine type before the handle is
// formed, because reinterpreting one handle as another would skip any address adjustment between a
// class and its base.
#define ACS_DEFINE_LIST_API(K, KIND)                                                                      \
  ACS_API ACS_ListMeasurement##K* ACS_Measurements_getAll##K##s(ACS_Measurements* measurements) {         \
    return guarded<ACS_ListMeasurement##K*>(nullptr, [&] {                                                \
      auto list = std::make_unique<ACS_ListMeasurement##K##_>();                                          \
      list->items = quarn::measure::shapes_of<quarn::measure::K>(                                         \
          require(quarn::object_of(measurements), "measurements"), KIND);                                 \
      return list.release();                                                                              \
    });                                                                                                   \
  }                                                                                                       \
  ACS_API size_t ACS_ListMeasurement##K##_size(const ACS_ListMeasurement##K* list) {                      \
    return guarded<size_t>(0, [&] { return require(list, "list").items.size(); });                        \
  }                                                                                                       \
  ACS_API ACS_Measurement##K* ACS_ListMeasurement##K##_item(ACS_ListMeasurement##K* list, size_t index) { \
    return guarded<ACS_Measurement##K*>(nullptr, [&] {                                                    \
      auto& items = require(list, "list").items;                                                          \
      if (index >= items.size())                                                                          \
        throw EngineError(quarn::ErrorCode::out_of_range, "list index out of range");                     \
      return quarn::handle_of(items[index]);                                                              \
    });                                                                                                   \
  }                                                                                                       \
  ACS_API void ACS_ListMeasurement##K##_free(ACS_ListMeasurement##K* list) {                              \
    quarn::release(list);                                                                                 \
  }                                                                                                       \
  ACS_API ACS_MeasurementShape* ACS_Measurement##K##_asMeasurementShape(ACS_Measurement##K* item) {       \
    return guarded<ACS_MeasurementShape*>(nullptr, [&] {                                                  \
      return quarn::handle_of(                                                                            \
          static_cast<quarn::measure::Shape*>(&require(quarn::object_of(item), "item")));                 \
    });                                                                                                   \
  }
// The second argument must name the kind that goes with the class in the first, as shapes_of is
// given both and nothing here compares them.
ACS_DEFINE_LIST_API(Spot, Kind::spot)
ACS_DEFINE_LIST_API(Rectangle, Kind::rectangle)
ACS_DEFINE_LIST_API(Ellipse, Kind::ellipse)
ACS_DEFINE_LIST_API(Polyline, Kind::polyline)
ACS_DEFINE_LIST_API(Line, Kind::line)
ACS_DEFINE_LIST_API(Delta, Kind::delta)
ACS_DEFINE_LIST_API(Reference, Kind::reference)
#undef ACS_DEFINE_LIST_API

ACS_API int32_t ACS_MeasurementShape_getId(const ACS_MeasurementShape* shape) {
  return guarded<int32_t>(0, [&] { return require(quarn::object_of(shape), "shape").id; });
}

// Returns a new string object that belongs to the caller, so it has to be released by the caller
// and not by the shape.
ACS_API ACS_String* ACS_MeasurementShape_getLabel(const ACS_MeasurementShape* shape) {
  return guarded<ACS_String*>(
      nullptr, [&] { return new ACS_String_{require(quarn::object_of(shape), "shape").label}; });
}

// A NULL label is taken as an empty one. The label is checked before it is assigned, so a refused
// label leaves the old one in place. A shape without an owner can still be labelled; there is then
// no collection to mark as modified.
ACS_API void ACS_MeasurementShape_setLabel(ACS_MeasurementShape* shape, const char* utf8Label) {
  guarded_void([&] {
    auto& s = require(quarn::object_of(shape), "shape");
    std::string label = utf8Label ? utf8Label : "";
    quarn::measure::require_storable_label(s, label);
    s.label = std::move(label);
    if (s.owner) s.owner->modified = true;
  });
}

ACS_API ACS_Point ACS_MeasurementSpot_getPosition(const ACS_MeasurementSpot* spot) {
  return guarded<ACS_Point>(
      {}, [&] { return quarn::to_interface(require(quarn::object_of(spot), "spot").position); });
}

// Needs an image behind the spot, unlike the position, which is read from the shape alone. The
// value is measured on the image's grid at the time of the call and is not stored in the spot.
ACS_API ACS_ThermalValue ACS_MeasurementSpot_getValue(const ACS_MeasurementSpot* spot) {
  return guarded<ACS_ThermalValue>({}, [&] {
    auto& s = require(quarn::object_of(spot), "spot");
    auto& image = data_of(s);
    return value_in_unit(quarn::measure::spot_value(quarn::measure::grid_of(image), s), image);
  });
}

ACS_API ACS_Point ACS_MeasurementRectangle_getPosition(const ACS_MeasurementRectangle* rectangle) {
  return guarded<ACS_Point>(
      {}, [&] { return quarn::to_interface(require(quarn::object_of(rectangle), "rectangle").position); });
}

// The area is a member of the rectangle, so this handle needs no freeing and becomes invalid
// together with the rectangle. Its width and height follow later moves of the rectangle.
ACS_API ACS_MeasurementArea* ACS_MeasurementRectangle_asMeasurementArea(ACS_MeasurementRectangle* rectangle) {
  return guarded<ACS_MeasurementArea*>(
      nullptr, [&] { return quarn::handle_of(&require(quarn::object_of(rectangle), "rectangle").area); });
}

ACS_API int32_t ACS_MeasurementArea_getWidth(const ACS_MeasurementArea* area) {
  return guarded<int32_t>(0, [&] { return require(quarn::object_of(area), "area").width; });
}

ACS_API int32_t ACS_MeasurementArea_getHeight(const ACS_MeasurementArea* area) {
  return guarded<int32_t>(0, [&] { return require(quarn::object_of(area), "area").height; });
}

// The position given for an ellipse is its centre, the same point that adding and moving an
// ellipse take as cx and cy.
ACS_API ACS_Point ACS_MeasurementEllipse_getPosition(const ACS_MeasurementEllipse* ellipse) {
  return guarded<ACS_Point>(
      {}, [&] { return quarn::to_interface(require(quarn::object_of(ellipse), "ellipse").centre); });
}

ACS_API int32_t ACS_MeasurementEllipse_getRadiusX(const ACS_MeasurementEllipse* ellipse) {
  return guarded<int32_t>(0, [&] { return require(quarn::object_of(ellipse), "ellipse").radius_x; });
}

ACS_API int32_t ACS_MeasurementEllipse_getRadiusY(const ACS_MeasurementEllipse* ellipse) {
  return guarded<int32_t>(0, [&] { return require(quarn::object_of(ellipse), "ellipse").radius_y; });
}

// Gives the caller a new list of copied points, to be released with ACS_ListPoint_free. Changing
// that list does not move the polyline; ACS_Measurements_movePolyline does that.
ACS_API ACS_ListPoint* ACS_MeasurementPolyline_getPolylinePoints(const ACS_MeasurementPolyline* polyline) {
  return guarded<ACS_ListPoint*>(nullptr, [&] {
    auto list = std::make_unique<ACS_ListPoint_>();
    for (const quarn::Point& point : require(quarn::object_of(polyline), "polyline").points)
      list->points.push_back(quarn::to_interface(point));
    return list.release();
  });
}

ACS_API void ACS_MeasurementPolyline_offsetPolyline(ACS_MeasurementPolyline* polyline, int32_t dx,
                                                    int32_t dy) {
  guarded_void([&] {
    auto& p = require(quarn::object_of(polyline), "polyline");
    // In 64 bits, then checked: a point near the integer limit must neither
    // overflow nor be clamped to a place the caller did not ask for.
    quarn::measure::Polyline moved;
    // The label and the stored data go into the trial shape so that the storability check sees the
    // polyline as it would be kept, not just bare points.
    moved.label = p.label;
    moved.stored = p.stored;
    moved.points.reserve(p.points.size());
    for (const auto& point : p.points) {
      moved.points.push_back({coordinate(int64_t{point.x} + dx), coordinate(int64_t{point.y} + dy)});
    }
    quarn::measure::require_storable(moved);
    // Points are replaced only after the whole shifted set has passed. If the last of three points
    // leaves the range, the first two have not moved either.
    p.points = std::move(moved.points);
    if (p.owner) p.owner->modified = true;
  });
}

// The marker is a member of the line, so the handle lives as long as the line does. The marker
// functions below use its link back to the line to reach the data.
ACS_API ACS_MeasurementMarker* ACS_MeasurementLine_asMeasurementMarker(ACS_MeasurementLine* line) {
  return guarded<ACS_MeasurementMarker*>(
      nullptr, [&] { return quarn::handle_of(&require(quarn::object_of(line), "line").marker); });
}

// Fills `values` only when it returns true. False means either that the shape has no statistics or
// that the call failed, and in both cases the caller's struct is left unwritten by this function.
ACS_API bool ACS_MeasurementShape_getValues(const ACS_MeasurementShape* shape, ACS_ShapeValues* values) {
  return guarded<bool>(false, [&] {
    const auto& item = require(quarn::object_of(shape), "shape");
    auto& out = require(values, "values");
    const quarn::ImageData& image = data_of(item);
    const auto stats = quarn::measure::shape_statistics(quarn::measure::grid_of(image), item);
    if (!stats) return false;
    // The initialisers are matched by position: minimum, maximum, average, then the places of the
    // minimum and the maximum. Reordering the fields of ACS_ShapeValues means reordering these
    // too.
    out = ACS_ShapeValues{value_in_unit(stats->min, image), value_in_unit(stats->max, image),
                          value_in_unit(stats->avg, image), quarn::to_interface(stats->min_position),
                          quarn::to_interface(stats->max_position)};
    return true;
  });
}

ACS_API ACS_ThermalValue ACS_MeasurementMarker_getMinValue(const ACS_MeasurementMarker* marker) {
  return from_line_statistics<ACS_ThermalValue>(
      marker, [](const auto& s, const auto& img) { return value_in_unit(s.min, img); });
}

ACS_API ACS_ThermalValue ACS_MeasurementMarker_getMaxValue(const ACS_MeasurementMarker* marker) {
  return from_line_statistics<ACS_ThermalValue>(
      marker, [](const auto& s, const auto& img) { return value_in_unit(s.max, img); });
}

ACS_API ACS_ThermalValue ACS_MeasurementMarker_getAvgValue(const ACS_MeasurementMarker* marker) {
  return from_line_statistics<ACS_ThermalValue>(
      marker, [](const auto& s, const auto& img) { return value_in_unit(s.avg, img); });
}

// Reads the flag held by the line, so it needs no image. It tells whether the marker is switched
// on, and the position functions below give a place whatever the flag says.
ACS_API bool ACS_MeasurementMarker_getMinMarker(const ACS_MeasurementMarker* marker) {
  return guarded<bool>(false, [&] { return require(quarn::object_of(marker), "marker").line->marker_min; });
}

ACS_API bool ACS_MeasurementMarker_getMaxMarker(const ACS_MeasurementMarker* marker) {
  return guarded<bool>(false, [&] { return require(quarn::object_of(marker), "marker").line->marker_max; });
}

ACS_API ACS_Point ACS_MeasurementMarker_getMinMarkerPosition(const ACS_MeasurementMarker* marker) {
  return from_line_statistics<ACS_Point>(
      marker, [](const auto& s, const auto&) { return quarn::to_interface(s.min_position); });
}

ACS_API ACS_Point ACS_MeasurementMarker_getMaxMarkerPosition(const ACS_MeasurementMarker* marker) {
  return from_line_statistics<ACS_Point>(
      marker, [](const auto& s, const auto&) { return quarn::to_interface(s.max_position); });
}

ACS_API ACS_ThermalDelta ACS_MeasurementDelta_getDeltaValue(const ACS_MeasurementDelta* delta) {
  return guarded<ACS_ThermalDelta>({}, [&] {
    auto& d = require(quarn::object_of(delta), "delta");
    auto& image = data_of(d);
    // The owner can be dereferenced because data_of has already thrown if it was null. The
    // collection is passed along with the delta and the grid.
    double v = quarn::measure::delta_value(quarn::measure::grid_of(image), *d.owner, d);
    return ACS_ThermalDelta{v, quarn::to_interface_code(image.unit()), 1};
  });
}

ACS_API ACS_ThermalValue ACS_MeasurementReference_getValue(const ACS_MeasurementReference* reference) {
  return guarded<ACS_ThermalValue>({}, [&] {
    auto& r = require(quarn::object_of(reference), "reference");
    auto& image = data_of(r);
    // References are held in kelvin and converted on each reading, so a change of the image's unit
    // changes the number shown but not the temperature meant.
    return value_in_unit(quarn::kelvin_to_unit(r.kelvin, image.unit()), image);
  });
}

ACS_API void ACS_MeasurementReference_setValue(ACS_MeasurementReference* reference, ACS_ThermalValue value) {
  guarded_void([&] {
    auto& r = require(quarn::object_of(reference), "reference");
    // The number is taken in the image's own unit. data_of throws before the assignment if there
    // is no image, which keeps the old value and also makes the use of r.owner on the next line
    // valid.
    r.kelvin = quarn::unit_to_kelvin(value.value, data_of(r).unit());
    r.owner->modified = true;
  });
}

// ---- Editing --------------------------------------------------------------

ACS_API ACS_MeasurementSpot* ACS_Measurements_addSpot(ACS_Measurements* measurements, int32_t x, int32_t y) {
  return guarded<ACS_MeasurementSpot*>(nullptr, [&] {
    auto spot = std::make_unique<quarn::measure::Spot>();
    // Any int32_t is accepted at this point; whether the position can be stored is decided by the
    // check in add_checked.
    spot->position = {x, y};
    return quarn::handle_of(&add_checked(measurements, std::move(spot)));
  });
}

ACS_API ACS_MeasurementRectangle* ACS_Measurements_addRectangle(ACS_Measurements* measurements, int32_t x,
                                                                int32_t y, int32_t width, int32_t height,
                                                                bool markerMin, bool markerMax) {
  return guarded<ACS_MeasurementRectangle*>(nullptr, [&] {
    // Zero is refused as well as negative sizes, so 1 by 1 is the smallest rectangle that passes.
    // The test comes before the collection is looked at, so a bad size is reported first even with
    // a NULL collection.
    if (width <= 0 || height <= 0)
      throw EngineError(quarn::ErrorCode::invalid_argument, "rectangle size must be positive");
    auto rect = std::make_unique<quarn::measure::Rectangle>();
    rect->position = {x, y};
    rect->area = {width, height};
    rect->marker_min = markerMin;
    rect->marker_max = markerMax;
    return quarn::handle_of(&add_checked(measurements, std::move(rect)));
  });
}

ACS_API ACS_MeasurementEllipse* ACS_Measurements_addEllipse(ACS_Measurements* measurements, int32_t cx,
                                                            int32_t cy, int32_t rx, int32_t ry,
                                                            bool markerMin, bool markerMax) {
  return guarded<ACS_MeasurementEllipse*>(nullptr, [&] {
    // Both radii must be at least 1, and are tested on their own ahead of the general storability
    // check.
    if (rx <= 0 || ry <= 0)
      throw EngineError(quarn::ErrorCode::invalid_argument, "ellipse radii must be positive");
    auto ellipse = std::make_unique<quarn::measure::Ellipse>();
    ellipse->centre = {cx, cy};
    ellipse->radius_x = rx;
    ellipse->radius_y = ry;
    ellipse->marker_min = markerMin;
    ellipse->marker_max = markerMax;
    return quarn::handle_of(&add_checked(measurements, std::move(ellipse)));
  });
}

ACS_API ACS_MeasurementPolyline* ACS_Measurements_addPolyline(ACS_Measurements* measurements,
                                                              const ACS_ListPoint* points, bool markerMin,
                                                              bool markerMax) {
  return guarded<ACS_MeasurementPolyline*>(nullptr, [&] {
    auto polyline = std::make_unique<quarn::measure::Polyline>();
    polyline->points = points_of(points);
    // An empty list or a single point is refused here. A NULL list does not get this far, since
    // points_of requires one.
    if (polyline->points.size() < 2)
      throw EngineError(quarn::ErrorCode::invalid_argument, "polyline needs two points");
    polyline->marker_min = markerMin;
    polyline->marker_max = markerMax;
    return quarn::handle_of(&add_checked(measurements, std::move(polyline)));
  });
}

ACS_API ACS_MeasurementReference* ACS_Measurements_addReference(ACS_Measurements* measurements,
                                                                ACS_ThermalValue value) {
  return guarded<ACS_MeasurementReference*>(nullptr, [&] {
    auto& collection = require(quarn::object_of(measurements), "measurements");
    auto reference = std::make_unique<quarn::measure::Reference>();
    // The unit comes from the collection's image. A collection without an image has no unit to
    // offer, so the number is then read as degrees Celsius: 20 is kept as 293.15 K.
    reference->kelvin = collection.data ? quarn::unit_to_kelvin(value.value, collection.data->unit())
                                        : quarn::unit_to_kelvin(value.value, quarn::TemperatureUnit::celsius);
    return quarn::handle_of(&quarn::measure::add_shape(collection, std::move(reference)));
  });
}

// The result is what remove_shape reports. Since guarded is also given false, a false return does
// not tell a shape that was not removed from a call that failed.
#define ACS_DEFINE_REMOVE(K, KIND)                                                                       \
  ACS_API bool ACS_Measurements_remove##K(ACS_Measurements* measurements, int32_t id) {                  \
    return guarded<bool>(false, [&] {                                                                    \
      return quarn::measure::remove_shape(require(quarn::object_of(measurements), "measurements"), KIND, \
                                          id);                                                           \
    });                                                                                                  \
  }
ACS_DEFINE_REMOVE(Spot, Kind::spot)
ACS_DEFINE_REMOVE(Rectangle, Kind::rectangle)
ACS_DEFINE_REMOVE(Ellipse, Kind::ellipse)
ACS_DEFINE_REMOVE(Polyline, Kind::polyline)
ACS_DEFINE_REMOVE(Delta, Kind::delta)
ACS_DEFINE_REMOVE(Reference, Kind::reference)
#undef ACS_DEFINE_REMOVE

ACS_API ACS_MeasurementSpot* ACS_Measurements_moveSpot(ACS_Measurements* measurements, int32_t id, int32_t x,
                                                       int32_t y) {
  return guarded<ACS_MeasurementSpot*>(nullptr, [&] {
    // An unknown id is an error here, because move_checked throws no_data, while the find
    // functions below treat a missing shape as an ordinary null result.
    return quarn::handle_of(move_checked<quarn::measure::Spot>(measurements, Kind::spot, id, "spot",
                                                               [&](quarn::measure::Spot& spot) {
                                                                 spot.position = {x, y};
                                                               }));
  });
}

ACS_API ACS_MeasurementRectangle* ACS_Measurements_moveRectangle(ACS_Measurements* measurements, int32_t id,
                                                                 int32_t x, int32_t y, int32_t width,
                                                                 int32_t height) {
  return guarded<ACS_MeasurementRectangle*>(nullptr, [&] {
    // The size is tested before the id is looked up, so a bad size is what gets reported when both
    // are wrong.
    if (width <= 0 || height <= 0)
      throw EngineError(quarn::ErrorCode::invalid_argument, "rectangle size must be positive");
    return quarn::handle_of(move_checked<quarn::measure::Rectangle>(
        measurements, Kind::rectangle, id, "rectangle", [&](quarn::measure::Rectangle& rect) {
          // Sets position and size only; the marker flags chosen when the rectangle was added stay
          // as they are.
          rect.position = {x, y};
          rect.area = {width, height};
        }));
  });
}

ACS_API ACS_MeasurementEllipse* ACS_Measurements_moveEllipse(ACS_Measurements* measurements, int32_t id,
                                                             int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
  return guarded<ACS_MeasurementEllipse*>(nullptr, [&] {
    if (rx <= 0 || ry <= 0)
      throw EngineError(quarn::ErrorCode::invalid_argument, "ellipse radii must be positive");
    // The lambda holds its values by reference, which is sound because move_checked runs it before
    // returning and does not keep it.
    return quarn::handle_of(move_checked<quarn::measure::Ellipse>(measurements, Kind::ellipse, id, "ellipse",
                                                                  [&](quarn::measure::Ellipse& ellipse) {
                                                                    ellipse.centre = {cx, cy};
                                                                    ellipse.radius_x = rx;
                                                                    ellipse.radius_y = ry;
                                                                  }));
  });
}

ACS_API ACS_MeasurementPolyline* ACS_Measurements_movePolyline(ACS_Measurements* measurements, int32_t id,
                                                               const ACS_ListPoint* points) {
  return guarded<ACS_MeasurementPolyline*>(nullptr, [&] {
    // Converted once, ahead of the lookup, and held here because the change is applied twice. The
    // lambda copies the vector; moving it would leave the second call, the one on the real shape,
    // with no points.
    auto new_points = points_of(points);
    if (new_points.size() < 2)
      throw EngineError(quarn::ErrorCode::invalid_argument, "polyline needs two points");
    return quarn::handle_of(move_checked<quarn::measure::Polyline>(
        measurements, Kind::polyline, id, "polyline",
        [&](quarn::measure::Polyline& polyline) { polyline.points = new_points; }));
  });
}

// find_item gives null for an unknown id and no exception is thrown for it here. The shape stays
// the collection's, so the caller must not free it. The other find functions work the same way for
// their kinds.
ACS_API ACS_MeasurementSpot* ACS_Measurements_findSpot(ACS_Measurements* measurements, int32_t id) {
  return guarded<ACS_MeasurementSpot*>(nullptr, [&] {
    return quarn::handle_of(find_item<quarn::measure::Spot>(measurements, Kind::spot, id));
  });
}

ACS_API ACS_MeasurementRectangle* ACS_Measurements_findRectangle(ACS_Measurements* measurements, int32_t id) {
  return guarded<ACS_MeasurementRectangle*>(nullptr, [&] {
    return quarn::handle_of(find_item<quarn::measure::Rectangle>(measurements, Kind::rectangle, id));
  });
}

ACS_API ACS_MeasurementEllipse* ACS_Measurements_findEllipse(ACS_Measurements* measurements, int32_t id) {
  return guarded<ACS_MeasurementEllipse*>(nullptr, [&] {
    return quarn::handle_of(find_item<quarn::measure::Ellipse>(measurements, Kind::ellipse, id));
  });
}

ACS_API ACS_MeasurementPolyline* ACS_Measurements_findPolyline(ACS_Measurements* measurements, int32_t id) {
  return guarded<ACS_MeasurementPolyline*>(nullptr, [&] {
    return quarn::handle_of(find_item<quarn::measure::Polyline>(measurements, Kind::polyline, id));
  });
}

// ---- Point lists ------------------------------------------------------------

ACS_API ACS_ListPoint* ACS_ListPoint_create(void) {
  // Starts empty and belongs to the caller until ACS_ListPoint_free. Polyline functions copy the
  // points out, so one list can serve several calls.
  return guarded<ACS_ListPoint*>(nullptr, [] { return new ACS_ListPoint_{}; });
}

ACS_API void ACS_ListPoint_free(ACS_ListPoint* list) {
  quarn::release(list);
}

ACS_API size_t ACS_ListPoint_size(const ACS_ListPoint* list) {
  return guarded<size_t>(0, [&] { return require(list, "point list").points.size(); });
}

// Returns a copy of the point, so it stays usable after the list grows or is freed. Valid indexes
// run from 0 to size - 1.
ACS_API ACS_Point ACS_ListPoint_item(const ACS_ListPoint* list, size_t index) {
  return guarded<ACS_Point>({}, [&] {
    auto& points = require(list, "point list").points;
    if (index >= points.size()) throw EngineError(quarn::ErrorCode::out_of_range, "point index out of range");
    return points[index];
  });
}

ACS_API void ACS_ListPoint_addPoints(ACS_ListPoint* list, const ACS_Point* points, size_t count) {
  guarded_void([&] {
    auto& target = require(list, "point list").points;
    // NULL with a count of 0 is allowed and adds nothing: the range from `points` to `points + 0`
    // is empty.
    if (count > 0 && points == nullptr)
      throw EngineError(quarn::ErrorCode::invalid_argument, "points are NULL");
    // Appends after the points already there, so a list can be built in several calls. `count` is
    // a number of points, not of bytes, and the caller must supply that many.
    target.insert(target.end(), points, points + count);
  });
}

}  // extern "C"
