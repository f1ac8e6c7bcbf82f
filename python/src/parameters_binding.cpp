/*
 * Builds the Python Parameters class from a table: each row of kFields becomes one property, whose
 * getter fetches the engine's parameters and picks one member. Assigning calls the image's setter
 * and then records the value in the handle's settings, from which it can be applied again. Reads
 * and assignments both reach the image through the handle's run().
 */
#include "parameters_binding.h"

#include <memory>
#include <string>

#include "image_handle.h"
#include "parameters_view.h"
#include "records_to_python.h"

namespace quarn_python {
namespace {

using Setter = ParameterSetter;

struct Field {
  const char* name;
  double flir_sdk::ThermalParameters::*value;
  Setter setter;  // null: read-only
  const char* doc;
};

// The names recur as keys in parameters_dict(), which lists its fields separately, so a row added
// here does not reach as_dict() or repr() by itself.
constexpr Field kFields[] = {
    {"distance", &flir_sdk::ThermalParameters::distance, &flir_sdk::ThermalImage::set_distance,
     "Object distance in metres."},
    {"emissivity", &flir_sdk::ThermalParameters::emissivity, &flir_sdk::ThermalImage::set_emissivity,
     "Object emissivity, 0.001 to 1."},
    {"reflected_temp", &flir_sdk::ThermalParameters::reflected_temp,
     &flir_sdk::ThermalImage::set_reflected_temperature,
     "Reflected apparent temperature, in the image's unit."},
    {"humidity", &flir_sdk::ThermalParameters::humidity, &flir_sdk::ThermalImage::set_humidity,
     "Relative humidity as a fraction, 0 to 1."},
    {"atmospheric_temp", &flir_sdk::ThermalParameters::atmospheric_temp,
     &flir_sdk::ThermalImage::set_atmospheric_temperature, "Atmospheric temperature, in the image's unit."},
    {"atmospheric_transmission", &flir_sdk::ThermalParameters::atmospheric_transmission, nullptr,
     "Atmospheric transmission the engine derives from distance, humidity and temperature (read-only)."},
    {"ext_optics_temp", &flir_sdk::ThermalParameters::ext_optics_temp,
     &flir_sdk::ThermalImage::set_ext_optics_temperature,
     "Temperature of an external window or lens, in the image's unit."},
    {"ext_optics_transmission", &flir_sdk::ThermalParameters::ext_optics_transmission,
     &flir_sdk::ThermalImage::set_ext_optics_transmission,
     "Transmission of an external window or lens, 0 to 1."},
};

// Fetches the whole record even for one attribute and keeps no copy, so each read asks the image
// anew.
flir_sdk::ThermalParameters read_all(ParametersView& view) {
  return view.handle->run([](flir_sdk::ThermalImage& image) { return image.get_thermal_parameters(); });
}

}  // namespace

void register_parameters(pybind11::module_& m) {
  auto cls = py::class_<ParametersView>(m, "Parameters", R"(The thermal parameters of an open Image.

Reading an attribute asks the engine; assigning one changes how every
temperature read afterwards is computed (and what save() writes):

    img.parameters.emissivity = 0.9
    hotter = img.temperatures()

Temperatures are in the image's unit (Image.unit), distances in metres,
humidity and transmissions as fractions.)");
  for (const Field& field : kFields) {
    // Copied into the getter, which outlives this loop.
    const auto member = field.value;
    auto getter = py::cpp_function([member](ParametersView& view) { return read_all(view).*member; });
    // Without a setter Python gets no assign function, so writing the attribute raises
    // AttributeError and the null pointer is never called.
    if (field.setter == nullptr) {
      cls.def_property_readonly(field.name, getter, field.doc);
      continue;
    }
    const Setter setter = field.setter;
    auto assign = py::cpp_function([setter](ParametersView& view, double value) {
      view.handle->run([&](flir_sdk::ThermalImage& image) {
        (image.*setter)(value);
        // Comes after the setter, so a value on which the setter throws is not remembered.
        // Assigning emissivity 0.9 stores set_emissivity with 0.9; a later 0.95 overwrites that
        // number in place.
        view.handle->settings.remember(setter, value);
      });
    });
    cls.def_property(field.name, getter, assign, field.doc);
  }
  cls.def(
      "as_dict", [](ParametersView& view) { return parameters_dict(read_all(view)); },
      "All parameters as a dict with the keys of the quarn-thermal tool's JSON.");
  cls.def("__repr__", [](ParametersView& view) {
    return "Parameters(" + py::repr(parameters_dict(read_all(view))).cast<std::string>() + ")";
  });
}

}  // namespace quarn_python
