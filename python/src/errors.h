#pragma once
// How access-layer failures reach Python: FLIRSDKError becomes ThermalError
// (a RuntimeError carrying the engine's `code` and the whole `message`), a
// missing engine becomes FileNotFoundError, bad arguments ValueError.
#include <pybind11/pybind11.h>

#include <filesystem>

namespace quarn_python {

namespace py = pybind11;

void register_errors(py::module_& m);

// Raises FileNotFoundError or IsADirectoryError (with errno and the file
// name, as open() does) unless `path` names something other than a folder.
void require_file(const std::filesystem::path& path);

}  // namespace quarn_python
