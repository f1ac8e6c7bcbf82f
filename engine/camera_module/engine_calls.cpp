// The engine's functions that the module's folders call, defined here by
// calling the engine's own through the table it handed over: the module links
// none of the engine's code, so the thread's last error, the scenes and the
// recorders are the engine's, not copies. The static build of the tests links
// the engine's definitions instead of these.
#include <utility>

#include "api/error_codes.h"
#include "api/recorder_feed.h"
#include "base/last_error.h"
#include "camera_module/attached_engine.h"
#include "io/file_io.h"
#include "live/thermal_scene.h"

namespace quarn::camera_module {

namespace {

// Set once, before the engine calls any function of the module.
const EngineFunctions* engine_functions = nullptr;

}  // namespace

void keep_engine(const EngineFunctions& engine) noexcept {
  engine_functions = &engine;
}

const EngineFunctions& attached_engine() noexcept {
  return *engine_functions;
}

}  // namespace quarn::camera_module

namespace quarn {

using camera_module::attached_engine;

void clear_last_error() noexcept {
  attached_engine().clear_last_error();
}

void set_last_error(ErrorCode code, std::string message) noexcept {
  attached_engine().set_last_error(code, std::move(message));
}

int32_t to_interface_code(ErrorCode code) noexcept {
  return attached_engine().to_interface_code(code);
}

void write_file_atomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  attached_engine().write_file_atomically(path, bytes);
}

std::shared_ptr<live::FrameRecorder> live_feed_of(ACS_ThermalSequenceRecorder& recorder) {
  return attached_engine().live_feed_of(recorder);
}

namespace live {

std::unique_ptr<ThermalScene> make_scene(const std::filesystem::path* sequence) {
  return attached_engine().make_scene(sequence);
}

}  // namespace live

}  // namespace quarn
