// GenICam feature names the engine reads from a radiometric camera: the
// Planck constants (R = R1/R2, B, F, O), the atmospheric transmission
// constants, and the measuring conditions (temperatures in kelvin, distance
// in metres, humidity and transmission as fractions). A camera that lacks
// one keeps the engine's default for it.
#pragma once

namespace quarn::camera::features {

inline constexpr const char* kPlanckR = "R";
inline constexpr const char* kPlanckB = "B";
inline constexpr const char* kPlanckF = "F";
inline constexpr const char* kPlanckO = "O";
inline constexpr const char* kAtmosphereX = "AtmosphericTransmissionX";
inline constexpr const char* kAtmosphereAlpha1 = "AtmosphericTransmissionAlpha1";
inline constexpr const char* kAtmosphereAlpha2 = "AtmosphericTransmissionAlpha2";
inline constexpr const char* kAtmosphereBeta1 = "AtmosphericTransmissionBeta1";
inline constexpr const char* kAtmosphereBeta2 = "AtmosphericTransmissionBeta2";
inline constexpr const char* kEmissivity = "ObjectEmissivity";
inline constexpr const char* kDistance = "ObjectDistance";
inline constexpr const char* kReflectedTemperature = "ReflectedTemperature";
inline constexpr const char* kAtmosphericTemperature = "AtmosphericTemperature";
inline constexpr const char* kRelativeHumidity = "RelativeHumidity";
inline constexpr const char* kWindowTemperature = "ExtOpticsTemperature";
inline constexpr const char* kWindowTransmission = "ExtOpticsTransmission";
// Address of the visual device paired with a thermal one (dual cameras).
inline constexpr const char* kVisualCompanion = "QuarnVisualDeviceAddress";
inline constexpr const char* kFrameRate = "AcquisitionFrameRate";

}  // namespace quarn::camera::features
