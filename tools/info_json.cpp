#include "info_json.h"

#include <string>
#include <utility>
#include <vector>

#include "flir_sdk/field_tree_builder.h"
#include "flir_sdk/state_fields.h"

namespace quarn_tool {
namespace {

// JSON nodes for the field tree; members keep the order they come in.
struct JsonTree {
  static Json object() { return Json::object(); }
  static Json array() { return Json::array(); }
  static Json null() { return nullptr; }
  static Json boolean(bool value) { return value; }
  static Json integer(int64_t value) { return value; }
  static Json number(double value) { return value; }
  static Json text(std::string_view value) { return std::string(value); }
  static void put(Json& parent, std::string_view name, Json child) {
    if (parent.is_array())
      parent.push_back(std::move(child));
    else
      parent[std::string(name)] = std::move(child);
  }
};

}  // namespace

Json state_json(const flir_sdk::ImageState& state) {
  flir_sdk::FieldTreeBuilder<Json, JsonTree> builder;
  flir_sdk::visit_image_state(state, builder);
  return builder.take();
}

Json image_info(const std::string& file, flir_sdk::ThermalImage& image, std::vector<std::string>& failures,
                const flir_sdk::RecordingFacts* recording) {
  flir_sdk::ImageState state = flir_sdk::read_image_state(file, image, recording);
  failures.insert(failures.end(), state.failures.begin(), state.failures.end());
  return state_json(state);
}

}  // namespace quarn_tool
