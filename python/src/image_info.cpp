// Image.info(): the quarn-thermal tool's info document of the image as it
// stands, made by the tool's own serialiser and read back with Python's json
// module, so the dictionary is the one json.loads makes of `quarn-thermal
// info` (floats with the same shortest digits, the same null sections).
#include <optional>
#include <string>
#include <vector>

#include "flir_sdk/sequence_player.h"
#include "image_api.h"
#include "info_json.h"
#include "json_output.h"
#include "prepared_frame.h"

namespace quarn_python {

py::object info(ImageHandle& handle) {
  const std::string text = handle.run([&](flir_sdk::ThermalImage& image) {
    // A recording's first frame opened as a still, or a frame of an open
    // sequence: both describe the recording as the tool does.
    std::optional<quarn_tool::RecordingFacts> recording;
    if (handle.frame_index() || image.is_recording()) {
      const flir_sdk::SequencePlayer player(handle.path());
      recording = quarn_tool::recording_facts(player, handle.frame_index().value_or(0));
    }
    std::vector<std::string> failures;
    return quarn_tool::json_text(
        quarn_tool::image_info(handle.path(), image, failures, recording ? &*recording : nullptr));
  });
  return py::module_::import("json").attr("loads")(text);
}

}  // namespace quarn_python
