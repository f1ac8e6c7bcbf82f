#pragma once
// The Python Image class and the module's open().
#include <pybind11/pybind11.h>

namespace quarn_python {

void register_image(pybind11::module_& m);

}  // namespace quarn_python
