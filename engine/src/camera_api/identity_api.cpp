// Camera identities and the cameras a discovery reports.
#include "api/api_guard.h"
#include "atlas_c_sdk.h"
#include "camera_api/identity_objects.h"
#include "emulator/emulator.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::require;

extern "C" {

// The text belongs to the camera object's own string, so the pointer must not be used once that
// object is gone.
ACS_API const char* ACS_DiscoveredCamera_getDisplayName(const ACS_DiscoveredCamera* camera) {
  return guarded<const char*>(nullptr,
                              [&] { return require(camera, "discovered camera").display_name.c_str(); });
}

// Gives the address of the identity embedded in the camera, not a separate allocation. It goes
// away with the camera and must not be handed to ACS_Identity_free; use ACS_Identity_copy to keep
// one longer.
ACS_API const ACS_Identity* ACS_DiscoveredCamera_getIdentity(const ACS_DiscoveredCamera* camera) {
  return guarded<const ACS_Identity*>(nullptr,
                                      [&] { return &require(camera, "discovered camera").identity; });
}

ACS_API const char* ACS_Identity_getIpAddress(const ACS_Identity* identity) {
  return guarded<const char*>(nullptr,
                              [&] { return require(identity, "identity").identity.address.c_str(); });
}

// Copy-constructs a new heap object from the whole identity. The caller owns the result and gives
// it back through ACS_Identity_free.
ACS_API ACS_Identity* ACS_Identity_copy(const ACS_Identity* identity) {
  return guarded<ACS_Identity*>(nullptr, [&] { return new ACS_Identity_(require(identity, "identity")); });
}

ACS_API void ACS_Identity_free(ACS_Identity* identity) {
  quarn::release(identity);
}

ACS_API ACS_Identity* ACS_Identity_fromIpAddress(const char* ipAddress) {
  return guarded<ACS_Identity*>(nullptr, [&] {
    // This test has to come before the next line, because building a std::string from a null
    // pointer is undefined.
    if (ipAddress == nullptr) throw EngineError(quarn::ErrorCode::invalid_argument, "IP address is NULL");
    const std::string address = ipAddress;
    if (!quarn::camera::is_ipv4_address(address)) {
      throw EngineError(quarn::ErrorCode::invalid_argument, "not an IPv4 address: '" + address + "'");
    }
    // Allocated only after the text has passed the check. Fields not set below, such as device_id,
    // keep their defaults.
    auto* made = new ACS_Identity_{};
    made->identity.address = address;
    // An address for which the emulator has a visual address becomes an emulator identity; any
    // other IPv4 address is taken to be a network camera.
    made->identity.interface = quarn::emulator::Emulator::instance().visual_address_of(address)
                                   ? quarn::camera::CameraInterface::emulator
                                   : quarn::camera::CameraInterface::network;
    return made;
  });
}

ACS_API const char* ACS_Identity_getDeviceId(const ACS_Identity* identity) {
  return guarded<const char*>(nullptr,
                              [&] { return require(identity, "identity").identity.device_id.c_str(); });
}

}  // extern "C"
