// The compiled part of quarn_thermal; the package's __init__.py adds the
// batch helpers and re-exports everything.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "errors.h"
#include "image_binding.h"
#include "names.h"
#include "parameters_binding.h"
#include "sequence_binding.h"

PYBIND11_MODULE(_core, m) {
  m.doc() = "Thermal images through the Quarn engine (compiled part of quarn_thermal).";
  quarn_python::register_errors(m);
  quarn_python::register_parameters(m);
  quarn_python::register_image(m);
  quarn_python::register_sequence(m);
  m.attr("PALETTES") = pybind11::tuple(pybind11::cast(quarn_python::palette_names()));
  m.attr("FUSION_MODES") = pybind11::tuple(pybind11::cast(quarn_python::fusion_names()));
  m.attr("DISTRIBUTIONS") = pybind11::tuple(pybind11::cast(quarn_python::distribution_names()));
}
