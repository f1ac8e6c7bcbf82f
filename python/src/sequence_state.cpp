#include "sequence_state.h"

#include <pybind11/pybind11.h>

namespace quarn_python {

flir_sdk::ThermalImage& SequenceState::frame(size_t index, const ImageSettings& settings) {
  if (!player) throw pybind11::value_error("I/O operation on closed sequence");
  if (current_index != index || !current) {
    // The refilled image has the frame's own parameters and has lost the
    // colorizer: the frame's choices and the look are applied again.
    current_index.reset();
    look_applied = false;
    current = player->get_frame(index);
    settings.apply_to(*current);
    current_index = index;
  }
  return *current;
}

void SequenceState::close() noexcept {
  current.reset();
  current_index.reset();
  player.reset();
}

}  // namespace quarn_python
