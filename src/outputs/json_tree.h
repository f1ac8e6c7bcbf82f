#pragma once
// nlohmann-json nodes for the access layer's field tree builder
// (flir_sdk/field_tree_builder.h): an image's description, or a part of
// it, as a JSON document whose members keep the order they come in.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "flir_sdk/field_tree_builder.h"

namespace outputs {

using Json = nlohmann::ordered_json;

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

using JsonBuilder = flir_sdk::FieldTreeBuilder<Json, JsonTree>;

// The parameters object as info writes it (flir_sdk::visit_parameters).
Json parameters_json(const flir_sdk::ThermalParameters& parameters, flir_sdk::TemperatureUnit unit);

}  // namespace outputs
