// Image.info(): the image as it stands, written field by field by the same
// serialiser as `quarn-thermal info` (flir_sdk/state_fields.h), so the
// dictionary is the one json.loads makes of the tool's output: the same keys
// in the same order, the same shortest float digits, the same null sections,
// pairs as lists.
#include <optional>
#include <string>
#include <vector>

#include "flir_sdk/field_tree_builder.h"
#include "flir_sdk/image_state.h"
#include "flir_sdk/recording_facts.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/state_fields.h"
#include "image_api.h"

namespace quarn_python {
namespace {

// Python dicts and lists for the field tree; needs the GIL.
struct PythonTree {
  static py::object object() { return py::dict(); }
  static py::object array() { return py::list(); }
  static py::object null() { return py::none(); }
  static py::object boolean(bool value) { return py::bool_(value); }
  static py::object integer(int64_t value) { return py::int_(value); }
  static py::object number(double value) { return py::float_(value); }
  static py::object text(std::string_view value) { return py::str(value); }
  static void put(py::object& parent, std::string_view name, py::object child) {
    if (py::isinstance<py::list>(parent))
      parent.cast<py::list>().append(std::move(child));
    else
      parent.cast<py::dict>()[py::str(name)] = std::move(child);
  }
};

}  // namespace

py::object info(ImageHandle& handle) {
  const flir_sdk::ImageState state = handle.run([&](flir_sdk::ThermalImage& image) {
    // A recording's first frame opened as a still, or a frame of an open
    // sequence: both describe the recording as the tool does.
    std::optional<flir_sdk::RecordingFacts> recording;
    if (handle.frame_index() || image.is_recording()) {
      const flir_sdk::SequencePlayer player(handle.path());
      recording = flir_sdk::recording_facts(player, handle.frame_index().value_or(0));
    }
    return flir_sdk::read_image_state(handle.path(), image, recording ? &*recording : nullptr);
  });
  flir_sdk::FieldTreeBuilder<py::object, PythonTree> builder;
  flir_sdk::visit_image_state(state, builder);
  return builder.take();
}

}  // namespace quarn_python
