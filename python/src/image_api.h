#pragma once
// What the Python Image does, one function per method; image_bindings.cpp
// turns them into the class with its docstrings. Each works under
// ImageHandle::run: the GIL released, the image locked.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "image_handle.h"

namespace quarn_python {

namespace py = pybind11;
using Unit = std::optional<std::string>;  // nothing: the image's own unit

std::shared_ptr<ImageHandle> open_image(const std::filesystem::path& path);

py::array temperatures(ImageHandle& handle, const Unit& unit, const py::object& dtype);
py::array raw_counts(ImageHandle& handle);
py::dict statistics(ImageHandle& handle, const Unit& unit);
py::list measurements(ImageHandle& handle, const Unit& unit);
py::object camera(ImageHandle& handle);
py::list warnings(ImageHandle& handle);
// The quarn-thermal tool's info document of the image, as a dict.
py::object info(ImageHandle& handle);
std::string unit_of(ImageHandle& handle);
void set_unit(ImageHandle& handle, const std::string& unit);

py::array render(ImageHandle& handle, const std::optional<std::string>& palette, const py::object& span,
                 const std::optional<std::string>& fusion, const std::optional<std::string>& distribution,
                 const Unit& unit);
void save(ImageHandle& handle, const std::filesystem::path& path, const std::optional<std::string>& format);
// The temperature TIFF quarn-thermal temps --format tiff writes.
void save_temperatures(ImageHandle& handle, const std::filesystem::path& path, const Unit& unit);

}  // namespace quarn_python
