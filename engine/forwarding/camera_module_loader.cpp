#include "forwarding/camera_module_loader.h"

#include <dlfcn.h>

#include <climits>
#include <filesystem>
#include <string>

#include "api/error_codes.h"
#include "api/recorder_feed.h"
#include "base/last_error.h"
#include "forwarding/dynamic_library.h"
#include "io/file_io.h"
#include "live/thermal_scene.h"

namespace quarn::camera_module {
namespace {

constexpr EngineFunctions kEngineFunctions{&clear_last_error,      &set_last_error,   &to_interface_code,
                                           &write_file_atomically, &live::make_scene, &live_feed_of};

struct LoadedModule {
  DynamicLibrary library;
  const CameraFunctions* functions = nullptr;
  std::string failure;  // why there are no functions
};

// The folder this library was loaded from, as the dynamic loader resolved it
// then ($ORIGIN): the module is taken from there, by its full path, and never
// looked for along a search path.
std::filesystem::path own_folder(std::string& failure) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&camera_functions), &info) == 0 || info.dli_fname == nullptr) {
    failure = "the engine's own file is unknown";
    return {};
  }
  // Another handle of this library, which is loaded already, to ask for it.
  const DynamicLibrary self(info.dli_fname, RTLD_NOW | RTLD_NOLOAD, failure);
  if (!self) return {};
  char origin[PATH_MAX] = {};
  if (dlinfo(self.handle(), RTLD_DI_ORIGIN, origin) != 0) {
    const char* reason = dlerror();
    failure = reason != nullptr ? reason : "the loader does not tell the engine's folder";
    return {};
  }
  return std::filesystem::path(origin);
}

LoadedModule load() {
  LoadedModule loaded;
  std::string reason;
  const std::filesystem::path folder = own_folder(reason);
  if (!folder.is_absolute()) {
    loaded.failure = std::string("cannot load the camera module ") + kFileName +
                     ": the engine's folder is unknown (" + reason + ")";
    return loaded;
  }
  const std::filesystem::path file = folder / kFileName;
  // Never unloaded: threads of the module (a lost camera's objects released
  // in the background) may still run while the process ends.
  loaded.library = DynamicLibrary(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE, reason);
  if (!loaded.library) {
    loaded.failure = "cannot load the camera module " + file.string() + ": " + reason;
    return loaded;
  }
  const auto attach = reinterpret_cast<AttachFunction>(loaded.library.symbol(kAttachSymbol));
  if (attach == nullptr) {
    loaded.failure = "the camera module " + file.string() + " has no entry point " + kAttachSymbol;
    return loaded;
  }
  loaded.functions = attach(&kEngineFunctions, kInterfaceVersion);
  if (loaded.functions == nullptr)
    loaded.failure = "the camera module " + file.string() + " was built for another version of the engine";
  return loaded;
}

LoadedModule load_or_explain() noexcept {
  try {
    return load();
  } catch (...) {
    LoadedModule failed;
    failed.failure = "cannot load the camera module: out of memory";
    return failed;
  }
}

}  // namespace

const CameraFunctions* camera_functions() noexcept {
  static const LoadedModule module = load_or_explain();
  if (module.functions == nullptr) set_last_error(ErrorCode::not_implemented, module.failure);
  return module.functions;
}

}  // namespace quarn::camera_module
