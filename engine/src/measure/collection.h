// An image's measurement collection: the shapes in file order, ids unique
// within the image, and whether anything changed since the file was read.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "measure/shapes.h"

namespace quarn {
class ImageData;
}

namespace quarn::measure {

struct Collection {
  const ImageData* data = nullptr;  // of the image this collection belongs to
  std::vector<std::unique_ptr<Shape>> shapes;
  int32_t next_id = 1;
  bool loaded = false;
  bool modified = false;
};

// Replaces the collection's shapes by the tools of a stored record.
void load_tools(Collection& collection, const std::vector<records::MeasurementTool>& tools);

// The tools to write back, in collection order. Throws
// EngineError(ErrorCode::invalid_argument) for a shape require_storable refuses.
std::vector<records::MeasurementTool> to_tools(const Collection& collection);

// Throws EngineError(ErrorCode::invalid_argument) when the shape (with `label`)
// cannot be written to the measurement record as it is: a coordinate, or a
// derived one such as an ellipse's axis end, outside -32768..32767, or an
// entry over records::kMaxEntryBytes (a long label or polyline). The
// setters call it on the changed shape before they change anything.
void require_storable(const Shape& shape);
void require_storable_label(const Shape& shape, const std::string& label);

// Ids are stored as 16-bit values.
inline constexpr int32_t kMaxShapeId = 0xFFFF;
// The next id, or the lowest free one once they ran past kMaxShapeId.
// Throws EngineError(ErrorCode::out_of_range) when every id is taken.
int32_t take_id(Collection& collection);

// Adds a shape, giving it the next free id.
template <typename Shape>
Shape& add_shape(Collection& collection, std::unique_ptr<Shape> shape) {
  shape->id = take_id(collection);
  shape->owner = &collection;
  Shape& ref = *shape;
  collection.shapes.push_back(std::move(shape));
  collection.modified = true;
  return ref;
}

Shape* find_shape(Collection& collection, Kind kind, int32_t id);
bool remove_shape(Collection& collection, Kind kind, int32_t id);

// The shapes of one kind, in collection order.
template <typename Shape>
std::vector<Shape*> shapes_of(Collection& collection, Kind kind) {
  std::vector<Shape*> out;
  for (auto& shape : collection.shapes)
    if (shape->kind == kind) out.push_back(static_cast<Shape*>(shape.get()));
  return out;
}

}  // namespace quarn::measure
