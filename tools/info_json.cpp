/*
 * Reads the image's state into one record and has a visitor walk that record into a JSON builder,
 * so both entry points produce the same layout.
 */
#include "info_json.h"

#include <string>
#include <utility>
#include <vector>

#include "flir_sdk/state_fields.h"
#include "outputs/json_tree.h"

namespace quarn_tool {

Json state_json(const flir_sdk::ImageState& state) {
  outputs::JsonBuilder builder;
  flir_sdk::visit_image_state(state, builder);
  return builder.take();
}

Json image_info(const std::string& file, flir_sdk::ThermalImage& image, std::vector<std::string>& failures,
                const flir_sdk::RecordingFacts* recording) {
  flir_sdk::ImageState state = flir_sdk::read_image_state(file, image, recording);
  // Appended, so entries the caller already holds are kept; failed sections do not stop the JSON
  // from being built.
  failures.insert(failures.end(), state.failures.begin(), state.failures.end());
  return state_json(state);
}

}  // namespace quarn_tool
