// Image.info(): the image as it stands, written field by field by the same
// serialiser as `quarn-thermal info` (flir_sdk/state_fields.h), so the
// dictionary is the one json.loads makes of the tool's output: the same keys
// in the same order, the same shortest float digits, the same null sections,
// pairs as lists.
#include <optional>
#include <string>
#include <vector>

#include "flir_sdk/image_state.h"
#include "flir_sdk/recording_facts.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/state_fields.h"
#include "image_api.h"

namespace quarn_python {
namespace {

// Builds dicts and lists from the fields; needs the GIL.
class PythonBuilder : public flir_sdk::FieldVisitor {
 public:
  void begin_object(std::string_view name) override { open(name, py::dict()); }
  void begin_array(std::string_view name) override { open(name, py::list()); }
  void end_object() override { close(); }
  void end_array() override { close(); }
  void null(std::string_view name) override { put(name, py::none()); }
  void boolean(std::string_view name, bool value) override { put(name, py::bool_(value)); }
  void integer(std::string_view name, int64_t value) override { put(name, py::int_(value)); }
  void number(std::string_view name, double value) override { put(name, py::float_(value)); }
  void text(std::string_view name, std::string_view value) override { put(name, py::str(value)); }

  py::object take() { return std::move(result_); }

 private:
  struct Open {
    std::string name;
    py::object value;
  };

  void open(std::string_view name, py::object empty) {
    stack_.push_back({std::string(name), std::move(empty)});
  }
  void close() {
    Open done = std::move(stack_.back());
    stack_.pop_back();
    if (stack_.empty())
      result_ = std::move(done.value);
    else
      put(done.name, std::move(done.value));
  }
  void put(std::string_view name, py::object value) {
    py::object& into = stack_.back().value;
    if (py::isinstance<py::list>(into))
      into.cast<py::list>().append(std::move(value));
    else
      into.cast<py::dict>()[py::str(name)] = std::move(value);
  }

  std::vector<Open> stack_;
  py::object result_ = py::none();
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
  PythonBuilder builder;
  flir_sdk::visit_image_state(state, builder);
  return builder.take();
}

}  // namespace quarn_python
