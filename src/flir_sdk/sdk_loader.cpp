/*
 * Finds the engine folder, opens its library and puts the real functions into the shared table.
 * initialize_sdk passes the folder from _find_sdk_dir to _load_sdk, which opens the companions,
 * then the engine, and replaces the table only once the engine is open. The stored handle marks
 * the loaded state; it is kept open because the bound pointers lead into that library.
 */
#include "flir_sdk/sdk_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"

// The build tree (CMAKE_BINARY_DIR); builds that do not say (the fuzz
// harnesses) never prefer a build tree.
#ifndef QUARN_BUILD_DIR
#define QUARN_BUILD_DIR ""
#endif

namespace flir_sdk {
namespace fs = std::filesystem;
namespace {

constexpr const char* kLibraryName = "libatlas_c_sdk.so";

// Libraries the SDK may need beside it, loaded first in this order.
constexpr std::array<const char*, 8> kCompanionLibraries = {
    "libavutil.so.60",   "libswresample.so.6", "libswscale.so.9",   "libavcodec.so.62",
    "libavformat.so.62", "libavfilter.so.11",  "libavdevice.so.62", "liblive666.so"};

struct LoadedSdk {
  void* handle = nullptr;
  std::string library_path;
};

LoadedSdk& loaded_sdk() {
  static LoadedSdk state;
  return state;
}

// The error_code overload makes a folder that can't be examined count as not holding the library,
// so the search goes on instead of throwing.
bool holds_library(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "lib" / kLibraryName, ec);
}

std::optional<fs::path> executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.parent_path();
}

// Whether `path` is `folder` or lies below it, comparing resolved paths.
bool is_inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path inner = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path outer = fs::weakly_canonical(folder, ec);
  // An empty folder must be refused here: the loop below would run zero times and report every
  // path as inside.
  if (ec || outer.empty()) return false;
  auto a = inner.begin();
  // Whole components are compared, not text prefixes, so "/opt/build2" is not inside "/opt/build".
  for (auto b = outer.begin(); b != outer.end(); ++b, ++a) {
    if (b->empty()) continue;  // a trailing separator
    if (a == inner.end() || *a != *b) return false;
  }
  return true;
}

void bind_functions(void* handle, SdkApi& api) {
#define QUARN_SDK_BIND(name)                                  \
  if (void* symbol = dlsym(handle, #name); symbol != nullptr) \
    api.name = reinterpret_cast<decltype(api.name)>(symbol);
  ACS_FUNCTIONS(QUARN_SDK_BIND)
#undef QUARN_SDK_BIND
}

}  // namespace

std::vector<fs::path> _default_sdk_dirs(const std::optional<fs::path>& own_dir,
                                        const fs::path& engine_from_own_dir) {
  std::vector<fs::path> candidates;
  // The build tree's engine only for programs that run from that build tree:
  // an installed program never loads a library from the build machine.
  if (own_dir && is_inside(*own_dir, fs::path(QUARN_BUILD_DIR)))
    candidates.emplace_back(QUARN_BUILD_ENGINE_DIR);
  candidates.emplace_back(QUARN_INSTALL_ENGINE_DIR);
  // Normalising works on the text alone: "/opt/app/bin" joined with "../lib/engine" becomes
  // "/opt/app/lib/engine", whether or not it exists.
  if (own_dir) candidates.push_back((*own_dir / engine_from_own_dir).lexically_normal());
  return candidates;
}

std::vector<fs::path> _default_sdk_dirs(const std::optional<fs::path>& executable_dir) {
  return _default_sdk_dirs(executable_dir, QUARN_ENGINE_FROM_BINDIR);
}

fs::path _find_sdk_dir() {
  // A set variable ends the search even if its folder has no library; _load_sdk then reports the
  // missing file, and the default places are not tried.
  if (const char* env = std::getenv("ATLAS_C_SDK_DIR"); env != nullptr) return fs::path(env);
  for (const auto& candidate : _default_sdk_dirs(executable_dir())) {
    if (holds_library(candidate)) return candidate;
  }
  throw FileNotFoundError("Cannot locate FLIR Atlas C SDK. Set ATLAS_C_SDK_DIR or place SDK next to src/.");
}

void _load_sdk(const fs::path& sdk_dir) {
  const fs::path lib_dir = sdk_dir / "lib";
  const fs::path library = lib_dir / kLibraryName;
  std::error_code ec;
  if (!fs::exists(library, ec)) throw FileNotFoundError("SDK library not found: " + library.string());
  // Companions come first with RTLD_GLOBAL so their symbols can serve libraries opened after them.
  // If the engine needs one that failed, its own dlopen reports the error.
  for (const char* companion : kCompanionLibraries) {
    const fs::path path = lib_dir / companion;
    if (fs::exists(path, ec)) dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);  // failures ignored
  }
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* reason = dlerror();
    throw FLIRSDKError("Cannot load SDK library " + library.string() + ": " + (reason ? reason : "unknown"));
  }
  // The table is built aside and assigned after binding, so a failed load leaves the current table
  // as it was, and names the library lacks still throw.
  SdkApi api = make_stand_in_api();
  bind_functions(handle, api);
  sdk() = api;
  loaded_sdk() = {handle, library.string()};
}

void initialize_sdk() {
  // This looks at the handle, not the table, so fakes installed in the table don't count as a
  // loaded SDK.
  if (is_sdk_loaded()) return;
  _load_sdk(_find_sdk_dir());
}

std::string get_sdk_version() {
  return loaded_sdk().library_path;
}

bool is_sdk_loaded() {
  return loaded_sdk().handle != nullptr;
}

}  // namespace flir_sdk
