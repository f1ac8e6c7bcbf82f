/*
 * Converts between the tools of a measurement record and the shapes the engine edits, and manages
 * the ids within a collection. Loading builds a shape for each tool, keeps the original tool
 * inside it and repairs duplicate or zero ids; saving starts from that kept tool and overwrites
 * what the shape models. The storability checks run the same conversion as saving, so both refuse
 * the same coordinates. Ids stay within 1 to kMaxShapeId, because the conversion narrows them to
 * 16 bits.
 */
#include "measure/collection.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "base/engine_error.h"

namespace quarn::measure {
namespace {

using records::MeasurementTool;
using records::ToolType;

// Must differ from the ToolType values handled below, as load_tools tests for it before it calls
// shape_from_tool.
constexpr auto kPolylineType = static_cast<ToolType>(0x100);

// The record stores coordinates as 16-bit integers; a value outside is
// refused, never clamped (clamping would move the shape without a word).
int16_t stored16(int64_t v) {
  if (v < INT16_MIN || v > INT16_MAX) {
    throw EngineError(ErrorCode::invalid_argument, "measurement coordinate " + std::to_string(v) +
                                                       " lies outside " + std::to_string(INT16_MIN) + ".." +
                                                       std::to_string(INT16_MAX) +
                                                       ", the range a measurement record stores");
  }
  return static_cast<int16_t>(v);
}

// A tool with too few parameters reads as if the missing ones were zero, so a short entry still
// loads.
int32_t param(const MeasurementTool& tool, size_t i) {
  return i < tool.params.size() ? tool.params[i] : 0;
}

std::unique_ptr<Shape> shape_from_tool(const MeasurementTool& tool) {
  switch (static_cast<ToolType>(tool.type)) {
    case ToolType::spot: {
      auto s = std::make_unique<Spot>();
      s->position = {param(tool, 0), param(tool, 1)};
      return s;
    }
    case ToolType::box: {
      auto s = std::make_unique<Rectangle>();
      s->position = {param(tool, 0), param(tool, 1)};
      s->area = {param(tool, 2), param(tool, 3)};
      return s;
    }
    case ToolType::ellipse: {
      // Centre, then one point on each axis.
      auto s = std::make_unique<Ellipse>();
      s->centre = {param(tool, 0), param(tool, 1)};
      // The larger of the horizontal and vertical offsets is the radius, so an axis point counts
      // whichever direction it lies in. Centre (50, 40) with points (70, 40) and (50, 50) gives
      // radii 20 and 10.
      s->radius_x = std::max(std::abs(param(tool, 2) - s->centre.x), std::abs(param(tool, 3) - s->centre.y));
      s->radius_y = std::max(std::abs(param(tool, 4) - s->centre.x), std::abs(param(tool, 5) - s->centre.y));
      return s;
    }
    case ToolType::line: {
      auto s = std::make_unique<Line>();
      s->start = {param(tool, 0), param(tool, 1)};
      s->end = {param(tool, 2), param(tool, 3)};
      return s;
    }
    case ToolType::delta: {
      auto s = std::make_unique<Delta>();
      s->first_id = param(tool, 0);
      s->second_id = param(tool, 1);
      return s;
    }
    case ToolType::reference: {
      auto s = std::make_unique<Reference>();
      s->kelvin = tool.reference_kelvin;
      return s;
    }
    default:
      // A type without a shape of its own is kept, not dropped; its content survives in the stored
      // tool that load_tools attaches.
      return std::make_unique<OpaqueMeasurement>();
  }
}

MeasurementTool tool_from_shape(const Shape& shape) {
  // Starting from the stored tool carries over the fields that no shape models. Id and label are
  // replaced for every kind, even opaque ones.
  MeasurementTool tool = shape.stored;
  tool.id = static_cast<uint16_t>(shape.id);
  tool.label = shape.label;
  // Takes 64-bit values so that stored16 sees the true number and can refuse it before it is
  // narrowed.
  auto set = [&](ToolType type, const std::vector<int64_t>& values) {
    tool.type = static_cast<uint16_t>(type);
    tool.params.clear();
    for (int64_t v : values) tool.params.push_back(stored16(v));
  };
  switch (shape.kind) {
    case Kind::spot: {
      const auto& s = static_cast<const Spot&>(shape);
      set(ToolType::spot, {s.position.x, s.position.y});
      break;
    }
    case Kind::rectangle: {
      const auto& s = static_cast<const Rectangle&>(shape);
      set(ToolType::box, {s.position.x, s.position.y, s.area.width, s.area.height});
      break;
    }
    case Kind::ellipse: {
      const auto& s = static_cast<const Ellipse&>(shape);
      // Widened before the radius is added, so a sum too large for 32 bits is refused by stored16
      // rather than overflowing. Centre (50, 40) with radii 20 and 10 is stored as 50, 40, 70, 40,
      // 50, 50, which reads back as the same ellipse.
      const int64_t cx = s.centre.x;
      const int64_t cy = s.centre.y;
      set(ToolType::ellipse, {cx, cy, cx + s.radius_x, cy, cx, cy + s.radius_y});
      break;
    }
    case Kind::polyline: {
      // Cameras have no polyline tool: ours goes under a private type so a
      // reopened file finds it again, and other readers skip it.
      const auto& s = static_cast<const Polyline&>(shape);
      std::vector<int64_t> values;
      for (auto p : s.points) {
        values.push_back(p.x);
        values.push_back(p.y);
      }
      set(kPolylineType, values);
      break;
    }
    case Kind::line: {
      const auto& s = static_cast<const Line&>(shape);
      set(ToolType::line, {s.start.x, s.start.y, s.end.x, s.end.y});
      break;
    }
    case Kind::delta: {
      const auto& s = static_cast<const Delta&>(shape);
      set(ToolType::delta, {s.first_id, s.second_id});
      break;
    }
    case Kind::reference: {
      const auto& s = static_cast<const Reference&>(shape);
      // The temperature has a field of its own, so no parameters are written and no coordinate
      // check applies.
      tool.type = static_cast<uint16_t>(ToolType::reference);
      tool.params.clear();
      tool.reference_kelvin = static_cast<float>(s.kelvin);
      break;
    }
    case Kind::opaque:
      break;
  }
  return tool;
}

}  // namespace

void load_tools(Collection& collection, const std::vector<MeasurementTool>& tools) {
  // Destroys the old shapes, so pointers obtained from find_shape or shapes_of are invalid
  // afterwards.
  collection.shapes.clear();
  std::set<int32_t> used;
  // All ids in the record are gathered first, so that a replacement id never takes one that a
  // later tool holds. Three tools all numbered 1 make next 2, and they end up as 1, 2 and 3.
  for (const auto& tool : tools) used.insert(tool.id);
  int32_t next = used.empty() ? 1 : std::max(1, *used.rbegin() + 1);
  std::set<int32_t> taken;
  int32_t lowest_free = 1;  // where the search for a free id goes on
  for (const auto& tool : tools) {
    std::unique_ptr<Shape> shape;
    if (tool.type == static_cast<uint16_t>(kPolylineType)) {
      auto poly = std::make_unique<Polyline>();
      // Points are read in pairs; an odd value left at the end is ignored.
      for (size_t i = 0; i + 1 < tool.params.size(); i += 2)
        poly->points.push_back({tool.params[i], tool.params[i + 1]});
      shape = std::move(poly);
    } else {
      shape = shape_from_tool(tool);
    }
    shape->stored = tool;
    shape->label = tool.label;
    // Cameras may number every tool 1; ids must be unique within the image
    // and, to be written back, 16-bit.
    int32_t id = tool.id;
    // The first tool with a given id keeps it; later duplicates and tools numbered 0 get a new
    // one.
    if (id <= 0 || taken.count(id)) {
      id = next <= kMaxShapeId ? next++ : 0;
      // Runs only once next has passed the 16-bit limit. With tools 65535, 65535 and 1, the second
      // skips 1, which the third still needs, and gets 2. The position is kept between tools, so
      // ids already passed over are not tried again.
      for (; id == 0 && lowest_free <= kMaxShapeId; ++lowest_free)
        if (!used.count(lowest_free) && !taken.count(lowest_free)) id = lowest_free;
      if (id == 0) break;  // more tools than ids: the rest cannot be told apart
    }
    taken.insert(id);
    shape->id = id;
    shape->owner = &collection;
    collection.shapes.push_back(std::move(shape));
  }
  // Leaves next_id above every id in use, which take_id relies on to hand out ids without
  // searching.
  collection.next_id = next;
  for (int32_t id : taken) collection.next_id = std::max(collection.next_id, id + 1);
  collection.loaded = true;
  // Renumbering during the load does not count as a change.
  collection.modified = false;
}

void require_storable(const Shape& shape) {
  require_storable_label(shape, shape.label);
}

void require_storable_label(const Shape& shape, const std::string& label) {
  // A trial conversion on a copy: it throws for a coordinate out of range, and its result gives
  // the entry size. The label is passed separately so that a new one can be tested before the
  // shape takes it.
  MeasurementTool tool = tool_from_shape(shape);
  tool.label = label;
  const size_t size = records::encoded_entry_size(tool);
  if (size <= records::kMaxEntryBytes) return;
  throw EngineError(ErrorCode::invalid_argument,
                    "the measurement would take " + std::to_string(size) + " bytes in the file (label of " +
                        std::to_string(label.size()) + " bytes, " + std::to_string(tool.params.size()) +
                        " coordinates); a measurement record entry holds at most " +
                        std::to_string(records::kMaxEntryBytes));
}

int32_t take_id(Collection& collection) {
  // Ids of removed shapes are not reused while the counter lasts. Handing out 65535 leaves it at
  // 65536, and from then on each call searches from 1.
  if (collection.next_id <= kMaxShapeId) return collection.next_id++;
  // Ids are 16-bit in the file: after the last one, reuse the lowest free id.
  std::set<int32_t> taken;
  for (const auto& shape : collection.shapes) taken.insert(shape->id);
  for (int32_t id = 1; id <= kMaxShapeId; ++id)
    if (!taken.count(id)) return id;
  throw EngineError(ErrorCode::out_of_range, "the image holds " + std::to_string(taken.size()) +
                                                 " measurements, the most a file stores");
}

std::vector<MeasurementTool> to_tools(const Collection& collection) {
  std::vector<MeasurementTool> tools;
  for (const auto& shape : collection.shapes) {
    // The error is thrown again with the same code but with the measurement's id in front, since
    // the conversion's own message names only the value.
    try {
      tools.push_back(tool_from_shape(*shape));
    } catch (const EngineError& error) {
      throw EngineError(error.code(),
                        "measurement " + std::to_string(shape->id) + " cannot be saved: " + error.what());
    }
  }
  return tools;
}

// Kind and id must both match, so an id belonging to a shape of another kind gives null. The
// collection keeps ownership, and the pointer lasts until the shape is removed or the tools are
// reloaded.
Shape* find_shape(Collection& collection, Kind kind, int32_t id) {
  for (auto& shape : collection.shapes)
    if (shape->kind == kind && shape->id == id) return shape.get();
  return nullptr;
}

bool remove_shape(Collection& collection, Kind kind, int32_t id) {
  auto it = std::find_if(collection.shapes.begin(), collection.shapes.end(),
                         [&](const auto& s) { return s->kind == kind && s->id == id; });
  if (it == collection.shapes.end()) return false;
  // Destroys the shape, so pointers to it must not be used afterwards. Modified is set only when
  // something was actually removed.
  collection.shapes.erase(it);
  collection.modified = true;
  return true;
}

}  // namespace quarn::measure
