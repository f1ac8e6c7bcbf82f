/*
 * Replaces the SDK's measurement functions with captureless lambdas that work on an in-memory
 * store of shapes. Because the lambdas can't capture, they reach their state through
 * fake_measurements() for the shapes and fake() for the record of calls. Handles given to the code
 * under test are mostly addresses of FakeShape or FakeList objects cast to SDK types, and the
 * getters cast them back. install_measurement_fakes() must run before anything else here, since it
 * creates the store; running it again discards the old store and every handle into it.
 */
#include "measurement_fakes.h"

#include "fake_sdk.h"

namespace flir_sdk::testing {
namespace {

// Null until the first install. Ownership lies with the static pointer in
// install_measurement_fakes(), which deletes the store on the next install.
FakeMeasurements* current = nullptr;

// Valid only for handles that really are FakeShape addresses, not for the fixed collection and
// point list handles made further down. The const_cast lets const getters share it.
FakeShape* shape_of(const void* h) {
  return reinterpret_cast<FakeShape*>(const_cast<void*>(h));
}

template <typename H>
H* handle_of(FakeShape& s) {
  return reinterpret_cast<H*>(&s);
}

// A list handle encodes its kind by pointing at a static name.
struct FakeList {
  std::string kind;
  // Points into the store's deque. Removal only sets a flag, so these stay valid after a shape is
  // removed, until the next install.
  std::vector<FakeShape*> items;
};
// A deque, so that adding a list does not move earlier ones whose addresses are already out as
// handles. Entries remain after their free call and go at the next install.
std::deque<FakeList> lists;

// Takes a snapshot of the shapes of one kind that are not removed, in the order they were added.
// Shapes added later do not appear in a list already handed out. A call for "Spot" is recorded as
// getAllSpots.
template <typename List>
List* list_of(const std::string& kind) {
  fake().record("getAll" + kind + "s");
  FakeList list{kind, {}};
  for (FakeShape& s : fake_measurements().shapes)
    if (s.kind == kind && !s.removed) list.items.push_back(&s);
  // No match gives null, except for references, which give an empty list. Callers thus have to
  // cope with both forms of "none", and an empty reference list still has to be freed.
  if (list.items.empty() && kind != "Reference") return nullptr;
  lists.push_back(std::move(list));
  return reinterpret_cast<List*>(&lists.back());
}

FakeList* fake_list(const void* h) {
  return reinterpret_cast<FakeList*>(const_cast<void*>(h));
}

// Marks the shape instead of erasing it, so handles and list items stay valid and tests can
// inspect the flag. Kind and id must both match; removing the same id twice returns false the
// second time.
bool remove_shape(const std::string& kind, int32_t id) {
  fake().record("remove" + kind);
  fake().int_args["remove" + kind].push_back(id);
  // The assignment is intended: it sets the flag and returns true in one step.
  for (FakeShape& s : fake_measurements().shapes)
    if (s.kind == kind && s.id == id && !s.removed) return s.removed = true;
  return false;
}

// A removed shape counts as missing, and so does an id that belongs to another kind: looking up an
// ellipse's id as "Spot" gives null.
FakeShape* find_shape(const std::string& kind, int32_t id) {
  fake().record("find" + kind);
  for (FakeShape& s : fake_measurements().shapes)
    if (s.kind == kind && s.id == id && !s.removed) return &s;
  return nullptr;
}

}  // namespace

// Ids run upward from 100 across all kinds, so no two shapes in a store share one. The returned
// reference survives later add() calls, because growing a deque at its end leaves existing
// elements in place.
FakeShape& FakeMeasurements::add(const std::string& kind, const std::string& label) {
  FakeShape& s = shapes.emplace_back();
  s.kind = kind;
  s.id = next_id++;
  s.label = label;
  return s;
}

// Dereferences without a check, so a test must install the fakes before it touches the store.
FakeMeasurements& fake_measurements() {
  return *current;
}

// Defines the list functions and the shape view for one kind. The name is pasted into the SDK
// identifiers and also turned into the string matched against FakeShape::kind: Spot yields
// ACS_ListMeasurementSpot_size and "Spot". Freeing a list only records the call, such as
// freeSpots, and an index out of range throws from at().
#define QUARN_FAKE_LIST(Kind)                                                         \
  api.ACS_Measurements_getAll##Kind##s = [](ACS_Measurements*) {                      \
    return list_of<ACS_ListMeasurement##Kind>(#Kind);                                 \
  };                                                                                  \
  api.ACS_ListMeasurement##Kind##_size = [](const ACS_ListMeasurement##Kind* l) {     \
    return fake_list(l)->items.size();                                                \
  };                                                                                  \
  api.ACS_ListMeasurement##Kind##_item = [](ACS_ListMeasurement##Kind* l, size_t i) { \
    return reinterpret_cast<ACS_Measurement##Kind*>(fake_list(l)->items.at(i));       \
  };                                                                                  \
  api.ACS_ListMeasurement##Kind##_free = [](ACS_ListMeasurement##Kind*) {             \
    fake().record("free" #Kind "s");                                                  \
  };                                                                                  \
  api.ACS_Measurement##Kind##_asMeasurementShape = [](ACS_Measurement##Kind* item) {  \
    return reinterpret_cast<ACS_MeasurementShape*>(item);                             \
  };

void install_measurement_fakes() {
  static FakeMeasurements* previous = nullptr;
  // Deletes the store of the previous install; on the first call the pointer is null and delete
  // does nothing. The lists are cleared with it because their items point into that store.
  delete previous;
  current = previous = new FakeMeasurements();
  lists.clear();
  SdkApi& api = sdk();
  api.ACS_ThermalImage_getMeasurements = [](ACS_ThermalImage*) -> ACS_Measurements* {
    fake().record("getMeasurements");
    // The collection handle is a fixed value that the fakes here never dereference; they ignore
    // the argument and go to the current store. Null stands for an image without a collection.
    return fake_measurements().collection ? handle<ACS_Measurements>(50) : nullptr;
  };
  // Each name must be spelled as the tests pass it to add(), or its shapes never show up in a
  // list.
  QUARN_FAKE_LIST(Spot)
  QUARN_FAKE_LIST(Rectangle)
  QUARN_FAKE_LIST(Ellipse)
  QUARN_FAKE_LIST(Polyline)
  QUARN_FAKE_LIST(Line)
  QUARN_FAKE_LIST(Delta)
  QUARN_FAKE_LIST(Reference)
  api.ACS_MeasurementShape_getId = [](const ACS_MeasurementShape* s) { return shape_of(s)->id; };
  api.ACS_MeasurementShape_getLabel = [](const ACS_MeasurementShape* s) -> ACS_String* {
    // A label of "<null>" makes the getter return null, which a test can thus tell apart from an
    // empty label.
    if (shape_of(s)->label == "<null>") return nullptr;
    // Hands out the label's own characters, not a copy, so the handle goes stale once setLabel
    // changes the label.
    return reinterpret_cast<ACS_String*>(const_cast<char*>(shape_of(s)->label.c_str()));
  };
  api.ACS_MeasurementShape_setLabel = [](ACS_MeasurementShape* s, const char* label) {
    fake().record("setLabel");
    fake().labels_set.push_back(label);
    shape_of(s)->label = label;
  };
  api.ACS_MeasurementShape_getValues = [](const ACS_MeasurementShape* s, ACS_ShapeValues* values) {
    fake().record("ACS_MeasurementShape_getValues");
    // Returns false and leaves the caller's struct untouched when the shape has no values.
    if (!shape_of(s)->values) return false;
    *values = *shape_of(s)->values;
    return true;
  };
  api.ACS_MeasurementSpot_getPosition = [](const ACS_MeasurementSpot* s) { return shape_of(s)->position; };
  api.ACS_MeasurementSpot_getValue = [](const ACS_MeasurementSpot* s) {
    return ACS_ThermalValue{shape_of(s)->value, 0, 1};
  };
  api.ACS_MeasurementRectangle_getPosition = [](const ACS_MeasurementRectangle* s) {
    return shape_of(s)->position;
  };
  api.ACS_MeasurementRectangle_asMeasurementArea = [](ACS_MeasurementRectangle* s) {
    return reinterpret_cast<ACS_MeasurementArea*>(s);
  };
  api.ACS_MeasurementArea_getWidth = [](const ACS_MeasurementArea* s) { return shape_of(s)->a; };
  api.ACS_MeasurementArea_getHeight = [](const ACS_MeasurementArea* s) { return shape_of(s)->b; };
  api.ACS_MeasurementEllipse_getPosition = [](const ACS_MeasurementEllipse* s) {
    return shape_of(s)->position;
  };
  api.ACS_MeasurementEllipse_getRadiusX = [](const ACS_MeasurementEllipse* s) { return shape_of(s)->a; };
  api.ACS_MeasurementEllipse_getRadiusY = [](const ACS_MeasurementEllipse* s) { return shape_of(s)->b; };
  api.ACS_MeasurementPolyline_getPolylinePoints = [](const ACS_MeasurementPolyline* s) {
    // The point list of a stored polyline is the shape itself, and the size and item fakes below
    // read its points through that address.
    return reinterpret_cast<ACS_ListPoint*>(const_cast<FakeShape*>(shape_of(s)));
  };
  api.ACS_ListPoint_size = [](const ACS_ListPoint* l) { return shape_of(l)->points.size(); };
  api.ACS_ListPoint_item = [](const ACS_ListPoint* l, size_t i) { return shape_of(l)->points.at(i); };
  api.ACS_ListPoint_free = [](ACS_ListPoint*) { fake().record("ACS_ListPoint_free"); };
  api.ACS_MeasurementLine_asMeasurementMarker = [](ACS_MeasurementLine* s) {
    return reinterpret_cast<ACS_MeasurementMarker*>(s);
  };
  // The marker values are constants, whatever the line holds. The minimum marker is reported as
  // present and the maximum as absent, so a reader of markers meets both cases.
  api.ACS_MeasurementMarker_getMinValue = [](const ACS_MeasurementMarker*) {
    return ACS_ThermalValue{1.0, 0, 1};
  };
  api.ACS_MeasurementMarker_getMaxValue = [](const ACS_MeasurementMarker*) {
    return ACS_ThermalValue{9.0, 0, 1};
  };
  api.ACS_MeasurementMarker_getAvgValue = [](const ACS_MeasurementMarker*) {
    return ACS_ThermalValue{5.0, 0, 1};
  };
  api.ACS_MeasurementMarker_getMinMarker = [](const ACS_MeasurementMarker*) { return true; };
  api.ACS_MeasurementMarker_getMaxMarker = [](const ACS_MeasurementMarker*) { return false; };
  api.ACS_MeasurementMarker_getMinMarkerPosition = [](const ACS_MeasurementMarker*) {
    return ACS_Point{7, 8};
  };
  api.ACS_MeasurementDelta_getDeltaValue = [](const ACS_MeasurementDelta* s) {
    return ACS_ThermalDelta{shape_of(s)->value, 0, 1};
  };
  api.ACS_MeasurementReference_getValue = [](const ACS_MeasurementReference* s) {
    return ACS_ThermalValue{shape_of(s)->value, 0, 1};
  };
  api.ACS_MeasurementReference_setValue = [](ACS_MeasurementReference* s, ACS_ThermalValue v) {
    fake().record("setReferenceValue");
    // Only the number is kept; the unit passed in is dropped.
    shape_of(s)->value = v.value;
  };
  api.ACS_Measurements_addSpot = [](ACS_Measurements*, int32_t x, int32_t y) {
    fake().record("addSpot");
    FakeShape& s = fake_measurements().add("Spot");
    s.position = {x, y};
    return handle_of<ACS_MeasurementSpot>(s);
  };
  api.ACS_Measurements_addReference = [](ACS_Measurements*, ACS_ThermalValue v) {
    fake().record("addReference");
    // FakeShape has no field for the unit, so it is recorded here for tests to check.
    fake().double_args["addReference.unit"].push_back(v.unit);
    FakeShape& s = fake_measurements().add("Reference");
    s.value = v.value;
    return handle_of<ACS_MeasurementReference>(s);
  };
  // Ignores the points, so the new shape's own point list stays empty; tests see the number of
  // points through the addPoints record instead.
  api.ACS_Measurements_addPolyline = [](ACS_Measurements*, const ACS_ListPoint*, bool, bool) {
    fake().record("addPolyline");
    return handle_of<ACS_MeasurementPolyline>(fake_measurements().add("Polyline"));
  };
  api.ACS_Measurements_movePolyline = [](ACS_Measurements*, int32_t, const ACS_ListPoint*) {
    fake().record("movePolyline");
    // Returns null for every id and moves nothing. The cast gives the lambda a pointer return
    // type; a bare nullptr would not convert to the function pointer.
    return static_cast<ACS_MeasurementPolyline*>(nullptr);
  };
  api.ACS_ListPoint_create = [] {
    fake().record("ACS_ListPoint_create");
    // A fixed value, not a FakeShape address, so it may go to addPoints and free but must not
    // reach the size or item fakes.
    return handle<ACS_ListPoint>(60);
  };
  api.ACS_ListPoint_addPoints = [](ACS_ListPoint*, const ACS_Point*, size_t count) {
    // Noted among the integer arguments only, so it does not appear in the order of calls.
    fake().int_args["addPoints"].push_back(static_cast<int64_t>(count));
  };
  // Lines have no remove function here, unlike the six kinds that follow.
  api.ACS_Measurements_removeSpot = [](ACS_Measurements*, int32_t id) { return remove_shape("Spot", id); };
  api.ACS_Measurements_removeRectangle = [](ACS_Measurements*, int32_t id) {
    return remove_shape("Rectangle", id);
  };
  api.ACS_Measurements_removeEllipse = [](ACS_Measurements*, int32_t id) {
    return remove_shape("Ellipse", id);
  };
  api.ACS_Measurements_removePolyline = [](ACS_Measurements*, int32_t id) {
    return remove_shape("Polyline", id);
  };
  api.ACS_Measurements_removeDelta = [](ACS_Measurements*, int32_t id) { return remove_shape("Delta", id); };
  api.ACS_Measurements_removeReference = [](ACS_Measurements*, int32_t id) {
    return remove_shape("Reference", id);
  };
  // A null from find_shape stays null through the cast, so a missing shape reaches the caller as a
  // null handle.
  api.ACS_Measurements_findSpot = [](ACS_Measurements*, int32_t id) {
    return reinterpret_cast<ACS_MeasurementSpot*>(find_shape("Spot", id));
  };
  api.ACS_Measurements_findRectangle = [](ACS_Measurements*, int32_t id) {
    return reinterpret_cast<ACS_MeasurementRectangle*>(find_shape("Rectangle", id));
  };
  api.ACS_Measurements_findEllipse = [](ACS_Measurements*, int32_t id) {
    return reinterpret_cast<ACS_MeasurementEllipse*>(find_shape("Ellipse", id));
  };
  api.ACS_Measurements_findPolyline = [](ACS_Measurements*, int32_t id) {
    return reinterpret_cast<ACS_MeasurementPolyline*>(find_shape("Polyline", id));
  };
}

}  // namespace flir_sdk::testing
