// An image's measurement collection: the shapes in file order, ids unique
// within the image, and whether anything changed since the file was read.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "measure/shapes.h"

struct ACS_ThermalImage_;

struct ACS_Measurements_ {
  ACS_ThermalImage_* image = nullptr;  // the image this collection belongs to
  std::vector<std::unique_ptr<ACS_MeasurementShape_>> shapes;
  int32_t next_id = 1;
  bool loaded = false;
  bool modified = false;
};

namespace quarn::measure {

// Replaces the collection's shapes by the tools of a stored record.
void load_tools(ACS_Measurements_& collection, const std::vector<records::MeasurementTool>& tools);

// The tools to write back, in collection order.
std::vector<records::MeasurementTool> to_tools(const ACS_Measurements_& collection);

// Adds a shape, giving it the next free id.
template <typename Shape>
Shape& add_shape(ACS_Measurements_& collection, std::unique_ptr<Shape> shape) {
  shape->id = collection.next_id++;
  shape->owner = &collection;
  Shape& ref = *shape;
  collection.shapes.push_back(std::move(shape));
  collection.modified = true;
  return ref;
}

ACS_MeasurementShape_* find_shape(ACS_Measurements_& collection, Kind kind, int32_t id);
bool remove_shape(ACS_Measurements_& collection, Kind kind, int32_t id);

// The shapes of one kind, in collection order.
template <typename Shape>
std::vector<Shape*> shapes_of(ACS_Measurements_& collection, Kind kind) {
  std::vector<Shape*> out;
  for (auto& shape : collection.shapes)
    if (shape->kind == kind) out.push_back(static_cast<Shape*>(shape.get()));
  return out;
}

}  // namespace quarn::measure
