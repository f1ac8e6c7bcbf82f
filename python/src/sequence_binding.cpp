/*
 * Exposes recordings to Python: open_sequence() loads the engine, opens the player and wraps the
 * shared state in a SequenceHandle, whose indexing hands out ImageHandle objects. Checking for and
 * closing the player happen under the state's mutex, taken after the GIL is released. The frame
 * map is instead guarded by the GIL, so it must be touched only while that is held.
 */
#include "sequence_binding.h"

#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine_loading.h"
#include "errors.h"
#include "image_handle.h"

namespace quarn_python {
namespace {

namespace py = pybind11;

// The Python object of a Sequence: the shared state and the path.
struct SequenceHandle {
  std::shared_ptr<SequenceState> state;
  // Kept apart from the state, so it can still be read after close().
  std::string path;
};

SequenceHandle open_sequence(const std::filesystem::path& path) {
  ensure_engine_loaded();
  require_file(path);
  const std::string text = path.string();
  std::shared_ptr<SequenceState> state;
  {
    // Lets other Python threads run while the engine opens the file; no Python object may be
    // touched in this block.
    py::gil_scoped_release released;
    state = std::make_shared<SequenceState>(flir_sdk::SequencePlayer(text));
  }
  return {std::move(state), text};
}

bool is_open(SequenceHandle& sequence) {
  // The GIL goes before the mutex is taken: a thread holding the mutex while it waits for the GIL
  // would otherwise deadlock with this one. On return the mutex is released first, then the GIL is
  // taken back.
  py::gil_scoped_release released;
  const std::lock_guard lock(sequence.state->mutex);
  return sequence.state->is_open();
}

// Any integer Python has: one past what fits 64 bits is out of range like
// any other, not a TypeError.
std::shared_ptr<ImageHandle> frame_at(SequenceHandle& sequence, const py::object& key) {
  // PyNumber_Index() returns a new reference, which number takes over, or null with a Python error
  // set when the key is no integer.
  const py::int_ number = py::reinterpret_steal<py::int_>(PyNumber_Index(key.ptr()));
  if (!number) throw py::error_already_set();
  int overflow = 0;
  long long index = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
  SequenceState& state = *sequence.state;
  if (!is_open(sequence)) throw py::value_error("I/O operation on closed sequence");
  const auto count = static_cast<long long>(state.frame_count);
  if (index < 0) index += count;
  // An overflowing key comes back as -1, which with 10 frames has already become 9, so overflow
  // needs its own test. Key -3 becomes 7; key -11 becomes -1 and is refused. The IndexError also
  // ends a for loop, as the class defines no __iter__.
  if (overflow != 0 || index < 0 || index >= count) throw py::index_error("frame index out of range");
  const auto at = static_cast<size_t>(index);
  // The map holds weak pointers: a frame still in use is returned again, and one that is gone is
  // replaced by a new ImageHandle.
  if (auto known = state.frames[at].lock()) return known;
  auto frame = std::make_shared<ImageHandle>(sequence.state, at, sequence.path);
  state.frames[at] = frame;
  return frame;
}

size_t frame_count(SequenceHandle& sequence) {
  // The stored count survives close(), so the closed state has to be checked separately.
  if (!is_open(sequence)) throw py::value_error("I/O operation on closed sequence");
  return sequence.state->frame_count;
}

void close(SequenceHandle& sequence) {
  py::gil_scoped_release released;
  const std::lock_guard lock(sequence.state->mutex);
  sequence.state->close();
}

bool is_closed(SequenceHandle& sequence) {
  py::gil_scoped_release released;
  const std::lock_guard lock(sequence.state->mutex);
  return !sequence.state->is_open();
}

}  // namespace

void register_sequence(py::module_& m) {
  // __exit__ returns nothing, so an exception raised in a with block still propagates after the
  // close.
  py::class_<SequenceHandle>(m, "Sequence",
                             R"(A thermal recording (.seq, .csq) opened by quarn_thermal.open_sequence().

len(seq) frames; seq[i] (negative counts from the end) and iteration give
each frame as an Image, valid while the sequence is open. The same index
gives the same Image. A frame keeps its own unit and parameter changes;
palette, span, fusion and distribution are shared by all frames of the
recording, so its frames render alike. The engine holds one frame at a
time: moving between frames decodes the one asked for.)")
      .def_property_readonly(
          "path", [](const SequenceHandle& s) { return s.path; }, "The path the recording was opened from.")
      .def("__len__", &frame_count, "Frames of the recording; ValueError once it is closed.")
      .def("__getitem__", &frame_at, py::arg("index"), "The frame at `index` as an Image.")
      .def("close", &close, "Closes the recording; its frames refuse work afterwards.")
      .def_property_readonly("closed", &is_closed, "True once the recording is closed.")
      .def("__enter__", [](py::object self) { return self; })
      .def("__exit__", [](SequenceHandle& s, const py::args&) { close(s); })
      .def("__repr__", [](SequenceHandle& s) {
        const std::string path = py::repr(py::str(s.path)).cast<std::string>();
        if (is_closed(s)) return "<quarn_thermal.Sequence " + path + " closed>";
        return "<quarn_thermal.Sequence " + path + " " + std::to_string(s.state->frame_count) + " frames>";
      });

  m.def("open_sequence", &open_sequence, py::arg("path"),
        R"(Opens a thermal recording (.seq, .csq) as a Sequence of frames.

A still image file opens as a sequence of one frame. Raises
FileNotFoundError for a missing file and ThermalError when the engine
cannot read it.)");
}

}  // namespace quarn_python
