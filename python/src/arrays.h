#pragma once
// NumPy arrays over buffers the access layer produced, without copying: the
// array takes the vector over and frees it with its last reference. Such an
// array belongs to the caller alone and outlives the image it came from.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

namespace quarn_python {

namespace py = pybind11;

template <typename T>
py::array_t<T> adopt_as_array(std::vector<T>&& values, std::vector<py::ssize_t> shape) {
  auto* owned = new std::vector<T>(std::move(values));
  py::capsule release(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  return py::array_t<T>(std::move(shape), owned->data(), release);
}

}  // namespace quarn_python
