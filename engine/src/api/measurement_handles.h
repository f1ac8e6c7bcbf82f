// The measurement handles of the interface are the engine's own shapes and
// collections (api/handle_cast.h).
#pragma once

#include "api/handle_cast.h"
#include "atlas_c_sdk.h"
#include "measure/collection.h"
#include "measure/shapes.h"

namespace quarn {

// Ties the opaque measurement handles of the C interface to the engine types behind them, so
// handle_of and object_of can pass between the two without a wrapper object. A handle is thus the
// address of an engine object and is of use only while that object lives.
QUARN_HANDLE_IS_OBJECT(ACS_Measurements, measure::Collection)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementShape, measure::Shape)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementArea, measure::Area)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementMarker, measure::Marker)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementSpot, measure::Spot)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementRectangle, measure::Rectangle)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementEllipse, measure::Ellipse)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementPolyline, measure::Polyline)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementLine, measure::Line)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementDelta, measure::Delta)
QUARN_HANDLE_IS_OBJECT(ACS_MeasurementReference, measure::Reference)

}  // namespace quarn
