/*
 * Turns C++ failures into Python exceptions along two paths. What the access layer throws goes
 * through the translator that register_errors installs, while require_file raises its OSError
 * itself, before a path is handed on. ThermalError instances are made from the type pointer that
 * register_errors fills, so registration has to come before a failure can be translated.
 */
#include "errors.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "flir_sdk/errors.h"
#include "rules/write_error.h"

namespace quarn_python {
namespace {

PyObject* thermal_error_type = nullptr;  // owned by the module for the process's life

// Given a tuple (errno, text, file name), Python calls the type with three arguments, which fills
// errno, strerror and filename. If building the tuple fails, the throw carries the Python error
// that failure left pending.
[[noreturn]] void raise_os_error(PyObject* type, int error_number, const std::filesystem::path& path) {
  const py::str name(path.string());
  PyObject* args =
      Py_BuildValue("(isO)", error_number, std::generic_category().message(error_number).c_str(), name.ptr());
  if (args != nullptr) {
    PyErr_SetObject(type, args);
    Py_DECREF(args);
  }
  throw py::error_already_set();
}

void raise_thermal_error(const flir_sdk::FLIRSDKError& e) {
  // The instance is made before the error is set because code and message are attributes of the
  // object, not constructor arguments.
  py::object error = py::reinterpret_borrow<py::object>(thermal_error_type)(e.what());
  error.attr("code") = e.code();
  error.attr("message") = e.what();
  PyErr_SetObject(thermal_error_type, error.ptr());
}

}  // namespace

void register_errors(py::module_& m) {
  thermal_error_type = PyErr_NewExceptionWithDoc(
      "quarn_thermal.ThermalError",
      "The engine could not do what was asked (a file it cannot read, a value it refuses).\n\n"
      "Attributes: code (the engine's error code, 0 when the module itself found the fault)\n"
      "and message (the whole text, naming the operation and the file).",
      PyExc_RuntimeError, nullptr);
  if (thermal_error_type == nullptr) throw py::error_already_set();
  m.add_object("ThermalError", py::reinterpret_borrow<py::object>(thermal_error_type));

  // An exception that matches no catch leaves the lambda again and pybind11 offers it to its other
  // translators; py::value_error reaches Python that way.
  py::register_exception_translator([](std::exception_ptr failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const flir_sdk::FLIRSDKError& e) {
      raise_thermal_error(e);
    } catch (const flir_sdk::FileNotFoundError& e) {
      PyErr_SetString(PyExc_FileNotFoundError, e.what());
    } catch (const quarn::rules::WriteError& e) {
      PyErr_SetString(PyExc_OSError, e.what());
    }
  });
}

void require_file(const std::filesystem::path& path) {
  std::error_code ec;
  // The error code only keeps status() from throwing. A path that cannot be examined, say for lack
  // of permission, has neither type below and passes.
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found)
    raise_os_error(PyExc_FileNotFoundError, ENOENT, path);
  if (status.type() == std::filesystem::file_type::directory)
    raise_os_error(PyExc_IsADirectoryError, EISDIR, path);
}

}  // namespace quarn_python
