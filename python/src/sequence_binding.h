#pragma once
// The Python Sequence class (a .seq/.csq recording) and open_sequence().
#include <pybind11/pybind11.h>

namespace quarn_python {

void register_sequence(pybind11::module_& m);

}  // namespace quarn_python
