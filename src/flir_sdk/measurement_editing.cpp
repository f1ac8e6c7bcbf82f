// Adding, moving, relabelling and removing measurement shapes.
#include <stdexcept>

#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/measurement_lists.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

// Frees a point list on every path.
class OwnedPointList {
 public:
  explicit OwnedPointList(const std::vector<IntPair>& points) : list_(_make_list_point(points)) {}
  ~OwnedPointList() {
    // An exception that leaves a destructor ends the program, so whatever the free call throws is
    // dropped here.
    try {
      if (list_ != nullptr) sdk().ACS_ListPoint_free(list_);
    } catch (...) {
    }
  }
  // A copy would hold the same pointer, and the list would be freed twice.
  OwnedPointList(const OwnedPointList&) = delete;
  OwnedPointList& operator=(const OwnedPointList&) = delete;
  const ACS_ListPoint* get() const { return list_; }

 private:
  ACS_ListPoint* list_;
};

// Id of a new shape, then its label when one is given (no check).
int32_t id_and_label(ACS_MeasurementShape* shape, const std::string& label) {
  // An empty label means "none given": the shape then keeps whatever label the SDK gave it.
  const int32_t id = _shape_id(shape);
  if (!label.empty()) sdk().ACS_MeasurementShape_setLabel(shape, label.c_str());
  return id;
}

// Ids of every item of one kind's list (the list is freed before returning).
template <typename List, typename Item>
std::vector<int32_t> collect_ids(const MeasurementListFunctions<List, Item>& f,
                                 ACS_Measurements* collection) {
  // The ids are copied out as plain numbers, so they stay usable after the list is gone. A kind
  // without a list gives an empty vector, just as an empty list does.
  std::vector<int32_t> ids;
  const OwnedMeasurementList<List, Item> list(f, collection);
  if (!list.exists()) return ids;
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) ids.push_back(_shape_id(f.as_shape(list.item(i))));
  return ids;
}

// All ids are gathered before the first removal, so no list is being walked while its collection
// changes. The answer of each remove call is ignored: with ids 1, 2 and 3, a false for 2 does not
// keep 3 from being tried.
template <typename List, typename Item>
void remove_kind(const MeasurementListFunctions<List, Item>& f, ACS_Measurements* collection,
                 bool (*remove)(ACS_Measurements*, int32_t)) {
  for (const int32_t id : collect_ids(f, collection)) remove(collection, id);
}

}  // namespace

// Common entry of the editing methods. A missing collection is an error here, since there is
// nothing to edit, while get_measurements treats it as an image without shapes.
ACS_Measurements* ThermalImage::_editable_measurements() {
  ACS_Measurements* collection = sdk().ACS_ThermalImage_getMeasurements(_ptr);
  if (collection == nullptr) throw FLIRSDKError("Cannot access measurements for this image");
  return collection;
}

// Adds the spot, then reads its id through the general shape pointer; that id is what move_spot,
// remove_spot and set_measurement_label take. The null check after _check_error catches a spot
// that was not made although no error was raised.
int32_t ThermalImage::add_spot(int32_t x, int32_t y, const std::string& label) {
  ACS_Measurements* collection = _editable_measurements();
  ACS_MeasurementSpot* spot = sdk().ACS_Measurements_addSpot(collection, x, y);
  _check_error("addSpot");
  if (spot == nullptr) throw FLIRSDKError("Failed to add spot");
  return id_and_label(sdk().ACS_MeasurementSpot_asMeasurementShape(spot), label);
}

// The SDK's own answer is passed on unchanged.
bool ThermalImage::remove_spot(int32_t mid) {
  return sdk().ACS_Measurements_removeSpot(_editable_measurements(), mid);
}

// Nothing is returned, so a failed move can reach the caller only as an exception.
void ThermalImage::move_spot(int32_t mid, int32_t x, int32_t y) {
  sdk().ACS_Measurements_moveSpot(_editable_measurements(), mid, x, y);
  _check_error("moveSpot");
}

// Position and size go to the SDK as given. The marker flags do not show up in the records of
// get_measurements, which sets both markers whenever the rectangle has values.
int32_t ThermalImage::add_rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool marker_min,
                                    bool marker_max, const std::string& label) {
  ACS_Measurements* collection = _editable_measurements();
  ACS_MeasurementRectangle* rect =
      sdk().ACS_Measurements_addRectangle(collection, x, y, w, h, marker_min, marker_max);
  _check_error("addRectangle");
  if (rect == nullptr) throw FLIRSDKError("Failed to add rectangle");
  return id_and_label(sdk().ACS_MeasurementRectangle_asMeasurementShape(rect), label);
}

bool ThermalImage::remove_rectangle(int32_t mid) {
  return sdk().ACS_Measurements_removeRectangle(_editable_measurements(), mid);
}

// The size is passed along with the position, so this resizes too; a caller that only wants to
// shift the rectangle has to give its present width and height again.
void ThermalImage::move_rectangle(int32_t mid, int32_t x, int32_t y, int32_t w, int32_t h) {
  sdk().ACS_Measurements_moveRectangle(_editable_measurements(), mid, x, y, w, h);
  _check_error("moveRectangle");
}

// Takes a centre and two radii, not a corner and a full size as add_rectangle does.
// get_measurements hands the same numbers back as position and size.
int32_t ThermalImage::add_ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, bool marker_min,
                                  bool marker_max, const std::string& label) {
  ACS_Measurements* collection = _editable_measurements();
  ACS_MeasurementEllipse* ellipse =
      sdk().ACS_Measurements_addEllipse(collection, cx, cy, rx, ry, marker_min, marker_max);
  _check_error("addEllipse");
  if (ellipse == nullptr) throw FLIRSDKError("Failed to add ellipse");
  return id_and_label(sdk().ACS_MeasurementEllipse_asMeasurementShape(ellipse), label);
}

bool ThermalImage::remove_ellipse(int32_t mid) {
  return sdk().ACS_Measurements_removeEllipse(_editable_measurements(), mid);
}

// Centre and radii are set together, so a plain shift has to repeat the present radii.
void ThermalImage::move_ellipse(int32_t mid, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
  sdk().ACS_Measurements_moveEllipse(_editable_measurements(), mid, cx, cy, rx, ry);
  _check_error("moveEllipse");
}

// Too few points is the caller's mistake and gives std::invalid_argument before the SDK is
// touched; failures of the SDK itself give FLIRSDKError.
int32_t ThermalImage::add_polyline(const std::vector<IntPair>& points, bool marker_min, bool marker_max,
                                   const std::string& label) {
  if (points.size() < 2) throw std::invalid_argument("Polyline requires at least 2 points");
  ACS_Measurements* collection = _editable_measurements();
  ACS_MeasurementPolyline* polyline = nullptr;
  {
    // The error is checked while the list is still alive, so the free call in its destructor
    // cannot come between the add call and its check. The block then ends the list, which is not
    // needed for the id and label.
    const OwnedPointList list(points);
    polyline = sdk().ACS_Measurements_addPolyline(collection, list.get(), marker_min, marker_max);
    _check_error("addPolyline");
  }
  if (polyline == nullptr) throw FLIRSDKError("Failed to add polyline");
  return id_and_label(sdk().ACS_MeasurementPolyline_asMeasurementShape(polyline), label);
}

bool ThermalImage::remove_polyline(int32_t mid) {
  return sdk().ACS_Measurements_removePolyline(_editable_measurements(), mid);
}

// Takes a complete new vertex list, not a shift; for that there is offset_polyline. The point list
// is freed when the method ends, also when the error check throws.
void ThermalImage::move_polyline(int32_t mid, const std::vector<IntPair>& points) {
  ACS_Measurements* collection = _editable_measurements();
  const OwnedPointList list(points);
  sdk().ACS_Measurements_movePolyline(collection, mid, list.get());
  _check_error("movePolyline");
}

// The SDK call works on the polyline itself, not on an id, so the shape is looked up first and an
// unknown id throws before anything changes.
void ThermalImage::offset_polyline(int32_t mid, int32_t dx, int32_t dy) {
  ACS_MeasurementPolyline* polyline = sdk().ACS_Measurements_findPolyline(_editable_measurements(), mid);
  if (polyline == nullptr) throw FLIRSDKError("Polyline id=" + std::to_string(mid) + " not found");
  sdk().ACS_MeasurementPolyline_offsetPolyline(polyline, dx, dy);
  _check_error("offsetPolyline");
}

// Each kind has its own find function and its own conversion to a shape, so mtype picks the branch
// and one setLabel call serves all four. Unlike the add methods, this passes an empty label on to
// the SDK. Lines, deltas and references end in std::invalid_argument.
void ThermalImage::set_measurement_label(const std::string& mtype, int32_t mid, const std::string& label) {
  ACS_Measurements* collection = _editable_measurements();
  ACS_MeasurementShape* shape = nullptr;
  bool found = false;
  if (mtype == "spot") {
    ACS_MeasurementSpot* item = sdk().ACS_Measurements_findSpot(collection, mid);
    found = item != nullptr;
    // The conversion runs only on an item that was found; a null item leads to the "not found"
    // error below instead.
    if (found) shape = sdk().ACS_MeasurementSpot_asMeasurementShape(item);
  } else if (mtype == "rectangle") {
    ACS_MeasurementRectangle* item = sdk().ACS_Measurements_findRectangle(collection, mid);
    found = item != nullptr;
    if (found) shape = sdk().ACS_MeasurementRectangle_asMeasurementShape(item);
  } else if (mtype == "ellipse") {
    ACS_MeasurementEllipse* item = sdk().ACS_Measurements_findEllipse(collection, mid);
    found = item != nullptr;
    if (found) shape = sdk().ACS_MeasurementEllipse_asMeasurementShape(item);
  } else if (mtype == "polyline") {
    ACS_MeasurementPolyline* item = sdk().ACS_Measurements_findPolyline(collection, mid);
    found = item != nullptr;
    if (found) shape = sdk().ACS_MeasurementPolyline_asMeasurementShape(item);
  } else {
    throw std::invalid_argument("Cannot set label for measurement type: " + mtype);
  }
  // auto_assign_measurement_labels catches this type to skip one shape and go on with the next, so
  // changing the type would end its whole run.
  if (!found) throw FLIRSDKError("Measurement " + mtype + " id=" + std::to_string(mid) + " not found");
  sdk().ACS_MeasurementShape_setLabel(shape, label.c_str());
  _check_error("setLabel");
}

// Does not use id_and_label because the label call is checked here. By then the reference is
// already in the collection, so an exception from that second check does not mean that nothing was
// added.
int32_t ThermalImage::add_reference(double value, const std::string& label) {
  ACS_Measurements* collection = _editable_measurements();
  ACS_MeasurementReference* reference =
      sdk().ACS_Measurements_addReference(collection, _make_thermal_value(value));
  _check_error("addReference");
  if (reference == nullptr) throw FLIRSDKError("Failed to add reference");
  ACS_MeasurementShape* shape = sdk().ACS_MeasurementReference_asMeasurementShape(reference);
  const int32_t id = _shape_id(shape);
  if (!label.empty()) {
    sdk().ACS_MeasurementShape_setLabel(shape, label.c_str());
    _check_error("setLabel (reference)");
  }
  return id;
}

// Changes the first reference in the list and leaves any others as they are; with no reference
// yet, it adds one.
void ThermalImage::set_reference_value(double value) {
  ACS_Measurements* collection = _editable_measurements();
  {
    // The block frees the list before add_reference below changes the collection the list was
    // taken from.
    const OwnedMeasurementList<ACS_ListMeasurementReference, ACS_MeasurementReference> list(
        QUARN_MEASUREMENT_LIST(Reference), collection);
    if (list.exists() && list.size() > 0) {
      sdk().ACS_MeasurementReference_setValue(list.item(0), _make_thermal_value(value));
      _check_error("setValue (reference)");
      return;
    }
  }
  add_reference(value);
}

// The answer is kept in a variable so that the error check can run before it is returned.
bool ThermalImage::remove_reference(int32_t mid) {
  const bool removed = sdk().ACS_Measurements_removeReference(_editable_measurements(), mid);
  _check_error("removeReference");
  return removed;
}

// Empties the collection kind by kind, with one collection pointer for all calls. Lines, which
// get_measurements also reads, are not among the kinds handled here.
void ThermalImage::remove_all_measurements() {
  ACS_Measurements* collection = _editable_measurements();
  // Deltas first: they refer to the shapes removed after them.
  remove_kind(QUARN_MEASUREMENT_LIST(Delta), collection, sdk().ACS_Measurements_removeDelta);
  remove_kind(QUARN_MEASUREMENT_LIST(Spot), collection, sdk().ACS_Measurements_removeSpot);
  remove_kind(QUARN_MEASUREMENT_LIST(Rectangle), collection, sdk().ACS_Measurements_removeRectangle);
  remove_kind(QUARN_MEASUREMENT_LIST(Ellipse), collection, sdk().ACS_Measurements_removeEllipse);
  remove_kind(QUARN_MEASUREMENT_LIST(Polyline), collection, sdk().ACS_Measurements_removePolyline);
  remove_kind(QUARN_MEASUREMENT_LIST(Reference), collection, sdk().ACS_Measurements_removeReference);
}

}  // namespace flir_sdk
