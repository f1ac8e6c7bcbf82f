// The measurement handles of the interface are the engine's own shapes and
// collections: the interface's struct names stay undefined, a handle is the
// object's address, and these overloads are the only casts between the two.
#pragma once

#include "atlas_c_sdk.h"
#include "measure/collection.h"
#include "measure/shapes.h"

namespace quarn {

#define QUARN_MEASUREMENT_HANDLE(Handle, Object)                  \
  inline Object* object_of(Handle* handle) noexcept {             \
    return reinterpret_cast<Object*>(handle);                     \
  }                                                               \
  inline const Object* object_of(const Handle* handle) noexcept { \
    return reinterpret_cast<const Object*>(handle);               \
  }                                                               \
  inline Handle* handle_of(Object* object) noexcept {             \
    return reinterpret_cast<Handle*>(object);                     \
  }
QUARN_MEASUREMENT_HANDLE(ACS_Measurements, measure::Collection)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementShape, measure::Shape)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementArea, measure::Area)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementMarker, measure::Marker)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementSpot, measure::Spot)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementRectangle, measure::Rectangle)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementEllipse, measure::Ellipse)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementPolyline, measure::Polyline)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementLine, measure::Line)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementDelta, measure::Delta)
QUARN_MEASUREMENT_HANDLE(ACS_MeasurementReference, measure::Reference)
#undef QUARN_MEASUREMENT_HANDLE

}  // namespace quarn
