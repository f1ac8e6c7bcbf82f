#pragma once
// Constants of the access layer and the two builders of SDK values. The SDK
// records themselves (ACS_Point, ACS_ThermalValue, ...) and the callback
// signatures come from atlas_c_sdk.h.
#include <atlas_c_sdk.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace flir_sdk {

inline constexpr int32_t COMM_INTERFACE_USB = 1;
inline constexpr int32_t COMM_INTERFACE_NETWORK = 2;
inline constexpr int32_t COMM_INTERFACE_EMULATOR = 8;

inline constexpr int32_t RECORDER_STATE_STOPPED = 0;
inline constexpr int32_t RECORDER_STATE_PAUSED = 1;
inline constexpr int32_t RECORDER_STATE_RECORDING = 2;

inline constexpr int32_t AUTH_STATUS_UNKNOWN = 0;
inline constexpr int32_t AUTH_STATUS_APPROVED = 1;
inline constexpr int32_t AUTH_STATUS_PENDING = 2;
inline constexpr int32_t AUTH_USE_DEFAULT_TIMEOUT = -1;

inline constexpr int32_t ISOTHERM_UNSUPPORTED = 0;
inline constexpr int32_t ISOTHERM_ABOVE = 1;
inline constexpr int32_t ISOTHERM_BELOW = 2;
inline constexpr int32_t ISOTHERM_INTERVAL = 3;
inline constexpr int32_t ISOTHERM_HUMIDITY = 4;
inline constexpr int32_t ISOTHERM_INSULATION = 5;

// "above", "below", "interval", "humidity", "insulation"; "unsupported"
// for any other code.
const char* isotherm_type_name(int32_t type);

inline constexpr int32_t BLENDING_SOLID = 0;
inline constexpr int32_t BLENDING_TRANSPARENT = 1;
inline constexpr int32_t BLENDING_FOLLOW_Y = 2;
inline constexpr int32_t BLENDING_LINKED_Y = 3;

inline constexpr int32_t FILLMODE_BLENDED_COLOR = 0;
inline constexpr int32_t FILLMODE_PALETTE = 1;

// A valid thermal value (state 1). Callers pass no unit: the SDK reads the
// number in the image's current unit whatever the unit field says.
ACS_ThermalValue _make_thermal_value(double value, int32_t unit = 0);

// A new SDK point list holding the points in order, coordinates truncated
// toward zero. The caller frees it with ACS_ListPoint_free.
ACS_ListPoint* _make_list_point(const std::vector<std::pair<double, double>>& points);
ACS_ListPoint* _make_list_point(const std::vector<std::pair<int32_t, int32_t>>& points);

}  // namespace flir_sdk
