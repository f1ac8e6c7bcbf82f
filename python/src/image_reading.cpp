// Opening an image and reading what it holds: temperatures, raw counts,
// statistics, measurements, camera and warnings.
#include <algorithm>
#include <utility>
#include <vector>

#include <pybind11/stl.h>

#include "arrays.h"
#include "engine_loading.h"
#include "errors.h"
#include "flir_sdk/float_temperatures.h"
#include "image_api.h"
#include "names.h"
#include "records_to_python.h"
#include "unit_scope.h"

namespace quarn_python {

// The engine is loaded before the path is checked, so a missing engine is reported first even when
// the file is missing too. require_file may create Python objects and therefore runs before the
// GIL is released.
std::shared_ptr<ImageHandle> open_image(const std::filesystem::path& path) {
  ensure_engine_loaded();
  require_file(path);
  const std::string text = path.string();
  std::unique_ptr<flir_sdk::ThermalImage> image;
  {
    py::gil_scoped_release released;
    image = std::make_unique<flir_sdk::ThermalImage>(text);
    // Gives every newly opened still the same starting unit, whatever the engine would otherwise
    // use.
    image->set_temperature_unit(flir_sdk::TemperatureUnit::CELSIUS);
  }
  return std::make_shared<ImageHandle>(std::move(image), text);
}

py::array temperatures(ImageHandle& handle, const Unit& unit, const py::object& dtype) {
  const auto in = unit_choice(unit);
  const py::dtype wanted = py::dtype::from_args(dtype);
  // Tests kind and size together: int32 also has 4 bytes but kind 'i', and float16 has kind 'f'
  // but 2 bytes, so both are refused.
  const bool single = wanted.kind() == 'f' && wanted.itemsize() == 4;
  if (!single && !(wanted.kind() == 'f' && wanted.itemsize() == 8))
    throw py::value_error("temperatures come as numpy.float32 or numpy.float64");
  if (!single) {
    auto matrix = handle.run([&](flir_sdk::ThermalImage& image) {
      return in_unit(image, in, [&] { return image.get_temperature_matrix(); });
    });
    // The sizes are read before take_values moves the contents out of the matrix.
    const py::ssize_t rows = matrix.rows(), cols = matrix.cols();
    return adopt_as_array(std::move(matrix).take_values(), {rows, cols});
  }
  // Single precision takes two runs because the NumPy array can only be allocated with the GIL
  // held: read the size, allocate, then fill. If another thread closes the image in between, the
  // second run raises ValueError.
  const auto [rows, cols] =
      handle.run([](flir_sdk::ThermalImage& image) { return std::pair(image.height(), image.width()); });
  py::array_t<float> result({py::ssize_t{rows}, py::ssize_t{cols}});
  // The pointer is taken while the GIL is held. No other thread has a reference to the new array
  // yet, so the engine can write into it without the GIL.
  const std::span<float> out(result.mutable_data(), static_cast<size_t>(result.size()));
  handle.run([&](flir_sdk::ThermalImage& image) {
    in_unit(image, in, [&] { flir_sdk::read_float_temperatures(image, out); });
  });
  return result;
}

py::array raw_counts(ImageHandle& handle) {
  // Counts and sizes leave in one tuple from one run. The binding is not const, so the vector can
  // be moved into the array instead of copied.
  auto [counts, rows, cols] = handle.run([](flir_sdk::ThermalImage& image) {
    const py::ssize_t h = image.height(), w = image.width();
    return std::tuple(image.get_raw_values(), h, w);
  });
  return adopt_as_array(std::move(counts), {rows, cols});
}

py::dict statistics(ImageHandle& handle, const Unit& unit) {
  const auto in = unit_choice(unit);
  // run returns plain C++ statistics, and the dict is made from them afterwards with the GIL held.
  return statistics_dict(handle.run([&](flir_sdk::ThermalImage& image) {
    return in_unit(image, in, [&] { return image.get_statistics(); });
  }));
}

py::list measurements(ImageHandle& handle, const Unit& unit) {
  const auto in = unit_choice(unit);
  const auto records = handle.run([&](flir_sdk::ThermalImage& image) {
    return in_unit(image, in, [&] { return image.get_measurements(); });
  });
  // Built after run has returned, since appending to a Python list needs the GIL. An image without
  // measurements gives an empty list, not None.
  py::list result;
  for (const auto& m : records) result.append(measurement_dict(m));
  return result;
}

py::object camera(ImageHandle& handle) {
  const auto info = handle.run([](flir_sdk::ThermalImage& image) { return image.get_camera_info(); });
  if (!info) return py::none();
  return camera_dict(*info);
}

py::list warnings(ImageHandle& handle) {
  return py::cast(handle.run([](flir_sdk::ThermalImage& image) { return image.warnings(); }));
}

std::string unit_of(ImageHandle& handle) {
  // Asks the engine image itself, so the answer is the unit it really works in.
  const int32_t code = handle.run([](flir_sdk::ThermalImage& image) { return image.get_temperature_unit(); });
  return unit_name(flir_sdk::temperature_unit_from_code(code));
}

void set_unit(ImageHandle& handle, const std::string& unit) {
  // An unknown name raises before the image is touched.
  const auto chosen = unit_from_name(unit);
  handle.run([&](flir_sdk::ThermalImage& image) {
    image.set_temperature_unit(chosen);
    // Recorded only once the engine accepted the unit. A frame needs this record, because its
    // sequence's engine image is refilled and the frame's settings are then applied again.
    handle.settings.unit = chosen;
  });
}

}  // namespace quarn_python
