/*
 * Runs the access layer's parameter visitor over a JSON builder and returns the finished tree.
 */
#include "outputs/json_tree.h"

#include "flir_sdk/state_fields.h"

namespace outputs {

Json parameters_json(const flir_sdk::ThermalParameters& parameters, flir_sdk::TemperatureUnit unit) {
  JsonBuilder builder;
  flir_sdk::visit_parameters(parameters, unit, builder, {});
  return builder.take();
}

}  // namespace outputs
