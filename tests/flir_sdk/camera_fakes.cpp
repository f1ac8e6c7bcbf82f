/*
 * Fills the SDK's function table with lambdas that answer from one shared CameraFake and log calls
 * by name in fake(). A test scripts the answers in that state, runs the code under test, then
 * reads back the arguments, callbacks and contexts it was handed, or invokes the callbacks itself.
 * Handles are fixed numbers, different for most kinds of object, and nothing here looks behind
 * them. install_camera_fakes resets the state, so scripting done before it is lost, while
 * install_stream_fakes leaves the state alone.
 */
#include "camera_fakes.h"

#include "fake_sdk.h"

namespace flir_sdk::testing {

// The lambdas capture nothing and reach their state through this one static object. It has no
// lock, so a test that uses a second thread must not touch it from both at once.
CameraFake& camera_fake() {
  static CameraFake state;
  return state;
}

void install_camera_fakes() {
  // The static outlives each test, so without this reset callbacks and counters of the previous
  // test would remain.
  camera_fake() = CameraFake{};
  SdkApi& api = sdk();
  api.ACS_getLastErrorCode = [] { return fake().error_code; };
  api.ACS_Discovery_alloc = []() -> ACS_Discovery* {
    fake().record("ACS_Discovery_alloc");
    // The call is logged before the answer is chosen, so a scripted failure still shows in the
    // log.
    return camera_fake().discovery_null ? nullptr : handle<ACS_Discovery>(60);
  };
  api.ACS_Discovery_free = [](ACS_Discovery*) { fake().record("ACS_Discovery_free"); };
  api.ACS_Discovery_scan = [](ACS_Discovery*, uint32_t mask, ACS_OnCameraFound found,
                              ACS_OnDiscoveryError error, ACS_OnCameraLost lost,
                              ACS_OnDiscoveryFinished finished, void* context) {
    fake().record("ACS_Discovery_scan");
    // A second scan overwrites all of this. A test that wants to call back for an earlier search
    // must read its context first.
    CameraFake& c = camera_fake();
    c.scanning = true;
    c.scan_mask = mask;
    c.on_found = found;
    c.on_error = error;
    c.on_lost = lost;
    c.on_finished = finished;
    c.scan_context = context;
  };
  api.ACS_Discovery_stop = [](ACS_Discovery*) {
    fake().record("ACS_Discovery_stop");
    camera_fake().scanning = false;
  };
  api.ACS_Discovery_isScanning = [](const ACS_Discovery*) { return camera_fake().scanning; };
  // The pointer is passed on as it is, so a test can also script null or invalid UTF-8.
  api.ACS_DiscoveredCamera_getDisplayName = [](const ACS_DiscoveredCamera*) {
    return camera_fake().display_name;
  };
  // Every camera gives the same identity, and it stays the camera's own. The copy (63) and the one
  // made from an address (64) belong to the caller.
  api.ACS_DiscoveredCamera_getIdentity = [](const ACS_DiscoveredCamera*) -> const ACS_Identity* {
    return handle<ACS_Identity>(62);
  };
  api.ACS_Identity_getIpAddress = [](const ACS_Identity*) { return camera_fake().ip_address; };
  api.ACS_Identity_getDeviceId = [](const ACS_Identity*) { return camera_fake().device_id; };
  api.ACS_Identity_copy = [](const ACS_Identity*) -> ACS_Identity* {
    fake().record("ACS_Identity_copy");
    return handle<ACS_Identity>(63);
  };
  api.ACS_Identity_free = [](ACS_Identity*) { fake().record("ACS_Identity_free"); };
  api.ACS_Identity_fromIpAddress = [](const char* text) -> ACS_Identity* {
    fake().record("ACS_Identity_fromIpAddress");
    // Copied into a string, so the test can read it after the caller's buffer is gone.
    camera_fake().identity_text = text;
    return handle<ACS_Identity>(64);
  };

  api.ACS_Camera_alloc = []() -> ACS_Camera* {
    fake().record("ACS_Camera_alloc");
    return camera_fake().camera_null ? nullptr : handle<ACS_Camera>(65);
  };
  api.ACS_Camera_free = [](ACS_Camera*) { fake().record("ACS_Camera_free"); };
  api.ACS_Camera_connect = [](ACS_Camera*, const ACS_Identity*, const void* reserved,
                              ACS_OnDisconnected on_disconnected, void* context, const void* reserved2) {
    fake().record("ACS_Camera_connect");
    CameraFake& c = camera_fake();
    // Both reserved pointers start out non-null in CameraFake, so finding null afterwards proves
    // that the caller passed it.
    c.connect_reserved = reserved;
    c.on_disconnected = on_disconnected;
    c.disconnect_context = context;
    c.connect_reserved2 = reserved2;
    // Connecting again undoes an earlier disconnect, but connected_checks goes on counting from
    // where it was.
    c.cancelled = false;
  };
  api.ACS_Camera_isConnected = [](const ACS_Camera*) {
    fake().record("ACS_Camera_isConnected");
    CameraFake& c = camera_fake();
    // Counted before the comparison: with connected_after_checks at 3, checks 1 and 2 answer false
    // and check 3 true. At 0 the count never leads to a connection.
    ++c.connected_checks;
    // A disconnect outranks every other setting, even answers_now.
    if (c.cancelled) return false;
    if (c.answers_now || (c.connected_after_checks > 0 && c.connected_checks >= c.connected_after_checks))
      return true;
    // False with this code means the connection is still pending. With still_connecting off the
    // error code is left alone, which lets the caller tell a failed attempt from a slow one.
    if (c.still_connecting) fake().error_code = ACS_ERR_WRONG_STATE;
    return false;
  };
  api.ACS_Camera_authenticate = [](ACS_Camera*, const ACS_Identity*, const char* folder, const char* base,
                                   const char* common, int32_t timeout) {
    fake().record("ACS_Camera_authenticate");
    CameraFake& c = camera_fake();
    c.cert_folder = folder;
    c.base_name = base;
    c.common_name = common;
    c.auth_timeout = timeout;
    return ACS_AuthenticationResponse{c.auth_status};
  };
  api.ACS_Camera_disconnect = [](ACS_Camera*) {
    fake().record("ACS_Camera_disconnect");
    camera_fake().cancelled = true;
  };
  api.ACS_Camera_getStreamCount = [](const ACS_Camera*) -> size_t { return 2; };
  api.ACS_Camera_getStream = [](ACS_Camera*, size_t index) -> ACS_Stream* {
    fake().record("ACS_Camera_getStream");
    // A pending error makes the call fail with null. Otherwise the two streams reported above get
    // handles 66 and 67.
    return fake().error_code != 0 ? nullptr : handle<ACS_Stream>(66 + index);
  };
}

void install_stream_fakes() {
  // Installed first, so that where both set the same entry, the one below wins.
  install_render_fakes();
  SdkApi& api = sdk();
  api.ACS_Stream_getSource = [](ACS_Stream*) -> ACS_StreamSource* {
    fake().record("ACS_Stream_getSource");
    return camera_fake().source_null ? nullptr : handle<ACS_StreamSource>(70);
  };
  api.ACS_ThermalStreamer_alloc_cpu = [](ACS_StreamSource*) -> ACS_ThermalStreamer* {
    fake().record("ACS_ThermalStreamer_alloc_cpu");
    // The same switch fails the visual streamer's allocation too.
    return camera_fake().streamer_null ? nullptr : handle<ACS_ThermalStreamer>(71);
  };
  api.ACS_ThermalStreamer_free = [](ACS_ThermalStreamer*) { fake().record("ACS_ThermalStreamer_free"); };
  api.ACS_ThermalStreamer_asColorizer = [](ACS_ThermalStreamer*) {
    fake().record("ACS_ThermalStreamer_asColorizer");
    return handle<ACS_Colorizer>(72);
  };
  api.ACS_ThermalStreamer_asStreamer = [](ACS_ThermalStreamer*) {
    fake().record("ACS_ThermalStreamer_asStreamer");
    return handle<ACS_Streamer>(73);
  };
  api.ACS_ThermalStreamer_withThermalImage = [](ACS_ThermalStreamer*, ACS_WithThermalImageFunc function,
                                                void* context) {
    fake().record("ACS_ThermalStreamer_withThermalImage");
    // The image is lent only for the length of this call, which runs at once on the caller's
    // thread. The entry logged after it lets a test check that work on the image came before the
    // return.
    function(handle<ACS_ThermalImage>(74), context);
    fake().record("withThermalImage returns");
  };
  api.ACS_VisualStreamer_alloc = [](ACS_StreamSource*) -> ACS_VisualStreamer* {
    fake().record("ACS_VisualStreamer_alloc");
    return camera_fake().streamer_null ? nullptr : handle<ACS_VisualStreamer>(75);
  };
  api.ACS_VisualStreamer_free = [](ACS_VisualStreamer*) { fake().record("ACS_VisualStreamer_free"); };
  api.ACS_VisualStreamer_asStreamer = [](ACS_VisualStreamer*) {
    fake().record("ACS_VisualStreamer_asStreamer");
    return handle<ACS_Streamer>(76);
  };
  api.ACS_Streamer_asRenderer = [](ACS_Streamer*) {
    fake().record("ACS_Streamer_asRenderer");
    // Thermal and visual streamers both lead to this one renderer handle.
    return handle<ACS_Renderer>(12);
  };
  api.ACS_Stream_start = [](ACS_Stream*, ACS_OnImageReceived on_image, ACS_OnError on_error,
                            ACS_CallbackContext context) {
    fake().record("ACS_Stream_start");
    CameraFake& c = camera_fake();
    c.on_image = on_image;
    c.on_stream_error = on_error;
    c.stream_context = context;
    // A scripted error leaves the stream stopped, although the callbacks and the context have been
    // stored by then.
    c.streaming = fake().error_code == 0;
  };
  api.ACS_Stream_stop = [](ACS_Stream*) {
    fake().record("ACS_Stream_stop");
    camera_fake().streaming = false;
  };
  api.ACS_Stream_isStreaming = [](const ACS_Stream*) {
    fake().record("ACS_Stream_isStreaming");
    return camera_fake().streaming;
  };
  api.ACS_Stream_isThermal = [](const ACS_Stream*) {
    fake().record("ACS_Stream_isThermal");
    return true;
  };
  api.ACS_Stream_isDual = [](const ACS_Stream*) {
    fake().record("ACS_Stream_isDual");
    return true;
  };
  api.ACS_Stream_getFrameRate = [](const ACS_Stream*) {
    // Reads 30 until a rate is set, then the latest one.
    return camera_fake().rates_set.empty() ? 30.0 : camera_fake().rates_set.back();
  };
  api.ACS_Stream_setFrameRate = [](ACS_Stream*, double hz) {
    fake().record("ACS_Stream_setFrameRate");
    // Kept in order and not limited to the range of 1 to 60 reported below, so a test sees exactly
    // what the caller sent.
    camera_fake().rates_set.push_back(hz);
  };
  api.ACS_Stream_getMinFrameRate = [](const ACS_Stream*) { return 1.0; };
  api.ACS_Stream_getMaxFrameRate = [](const ACS_Stream*) { return 60.0; };
  api.ACS_Stream_attachRecorder = [](ACS_Stream*, ACS_ThermalSequenceRecorder* recorder) {
    fake().record("ACS_Stream_attachRecorder");
    // Only the pointer is remembered, and detaching sets it back to null.
    camera_fake().attached = recorder;
  };
  api.ACS_Stream_detachRecorder = [](ACS_Stream*) {
    fake().record("ACS_Stream_detachRecorder");
    camera_fake().attached = nullptr;
  };
  api.ACS_Colorizer_setPalettePreset = [](ACS_Colorizer*, int32_t preset) {
    fake().record("ACS_Colorizer_setPalettePreset");
    // The preset goes into the general fake's state, not into CameraFake.
    fake().last_int_arg = preset;
  };
}

}  // namespace flir_sdk::testing
