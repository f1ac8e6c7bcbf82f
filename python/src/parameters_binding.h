#pragma once
// Image.parameters: a live view of the image's thermal parameters. Reading
// an attribute asks the engine; assigning one recomputes every temperature
// read afterwards.
#include <pybind11/pybind11.h>

namespace quarn_python {

void register_parameters(pybind11::module_& m);

}  // namespace quarn_python
