#pragma once
// Access-layer records as Python dicts, with the keys and shapes of the
// quarn-thermal tool's JSON (pairs become tuples; absent fields are left out).
#include <pybind11/pybind11.h>

#include "flir_sdk/records.h"

namespace quarn_python {

namespace py = pybind11;

py::dict statistics_dict(const flir_sdk::ImageStatistics& s);
py::dict camera_dict(const flir_sdk::CameraInfo& info);
py::dict parameters_dict(const flir_sdk::ThermalParameters& p);
py::dict measurement_dict(const flir_sdk::MeasurementData& m);

}  // namespace quarn_python
