/*
 * Translates the tools' shape geometry into calls on the thermal image, choosing the call by the
 * kind's name. add_shape returns a ShapeRef of kind and id, which move_shape and remove_shape
 * later use to find the same shape. A new kind therefore needs a branch in each of these
 * functions.
 */
#include "shape_editing.h"

#include <stdexcept>

#include "flir_sdk/measurement_labels.h"

namespace quarn::viewer {

namespace {

std::vector<flir_sdk::IntPair> to_pairs(const std::vector<QPoint>& points) {
  std::vector<flir_sdk::IntPair> pairs;
  pairs.reserve(points.size());
  for (const QPoint& point : points) pairs.emplace_back(point.x(), point.y());
  return pairs;
}

}  // namespace

ShapeRef add_shape(flir_sdk::ThermalImage& image, const ShapeGeometry& shape) {
  // Worked out before the add, since the label depends on the measurements already present.
  const std::string label = flir_sdk::next_standard_label(shape.mtype, image.get_measurements()).value_or("");
  const QPoint at = shape.position;
  if (shape.mtype == "spot") return {shape.mtype, image.add_spot(at.x(), at.y(), label)};
  if (shape.mtype == "rectangle") {
    return {shape.mtype,
            image.add_rectangle(at.x(), at.y(), shape.size.width(), shape.size.height(), true, true, label)};
  }
  if (shape.mtype == "ellipse") {
    return {shape.mtype,
            image.add_ellipse(at.x(), at.y(), shape.size.width(), shape.size.height(), true, true, label)};
  }
  // A polyline is described by its points alone; position and size are not used for it.
  if (shape.mtype == "polyline")
    return {shape.mtype, image.add_polyline(to_pairs(shape.points), true, true, label)};
  // References end here as well: they can be removed below, but not added or moved.
  throw std::invalid_argument("Cannot add a measurement of type: " + shape.mtype);
}

// The kind is taken from ref, not from shape.mtype, so the caller must pass geometry of the
// matching kind.
void move_shape(flir_sdk::ThermalImage& image, const ShapeRef& ref, const ShapeGeometry& shape) {
  const QPoint at = shape.position;
  if (ref.mtype == "spot") {
    image.move_spot(ref.mid, at.x(), at.y());
  } else if (ref.mtype == "rectangle") {
    image.move_rectangle(ref.mid, at.x(), at.y(), shape.size.width(), shape.size.height());
  } else if (ref.mtype == "ellipse") {
    image.move_ellipse(ref.mid, at.x(), at.y(), shape.size.width(), shape.size.height());
  } else if (ref.mtype == "polyline") {
    image.move_polyline(ref.mid, to_pairs(shape.points));
  } else {
    throw std::invalid_argument("Cannot move a measurement of type: " + ref.mtype);
  }
}

// Keep this list in step with the branches of remove_shape: a kind named here without a branch
// there would be offered as removable, yet removing it would return false.
bool is_removable(const std::string& mtype) {
  return mtype == "spot" || mtype == "rectangle" || mtype == "ellipse" || mtype == "polyline" ||
         mtype == "reference";
}

bool remove_shape(flir_sdk::ThermalImage& image, const ShapeRef& ref) {
  if (ref.mtype == "spot") return image.remove_spot(ref.mid);
  if (ref.mtype == "rectangle") return image.remove_rectangle(ref.mid);
  if (ref.mtype == "ellipse") return image.remove_ellipse(ref.mid);
  if (ref.mtype == "polyline") return image.remove_polyline(ref.mid);
  if (ref.mtype == "reference") return image.remove_reference(ref.mid);
  // An unknown kind is no error here, unlike in add_shape and move_shape, which throw.
  return false;
}

}  // namespace quarn::viewer
