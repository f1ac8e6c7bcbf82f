#pragma once
// One description of an image, field by field: the info command's JSON and
// the Python module's info() dictionary are both built from these calls, so
// they hold the same keys in the same order with the same numbers.
#include <cstdint>
#include <string_view>

#include "flir_sdk/image_state.h"

namespace flir_sdk {

// Receives the fields in order. Members of an object come with their name;
// items of an array with an empty one.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void begin_object(std::string_view name) = 0;
  virtual void end_object() = 0;
  virtual void begin_array(std::string_view name) = 0;
  virtual void end_array() = 0;
  virtual void null(std::string_view name) = 0;
  virtual void boolean(std::string_view name, bool value) = 0;
  virtual void integer(std::string_view name, int64_t value) = 0;
  // Always finite: a value that is not comes as null.
  virtual void number(std::string_view name, double value) = 0;
  virtual void text(std::string_view name, std::string_view value) = 0;
};

// The whole description as one object. Sections the image lacks come out as
// null (objects) or empty arrays (lists). Values the camera stores as 32-bit
// floats carry only that float's digits (stored_float_text.h); temperatures
// are in the state's unit.
void visit_image_state(const ImageState& state, FieldVisitor& visitor);

// The thermal parameters as the object "parameters" of the description
// (under `name`), temperatures in `unit`: what every output that states the
// parameters it used writes.
void visit_parameters(const ThermalParameters& p, TemperatureUnit unit, FieldVisitor& visitor,
                      std::string_view name = "parameters");

// One measurement shape as an object (also an item of "measurements").
void visit_measurement(const MeasurementData& m, FieldVisitor& visitor, std::string_view name = {});

}  // namespace flir_sdk
