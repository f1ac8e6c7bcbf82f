#include "engine_loading.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_loader.h"

namespace quarn_python {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> module_dir() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ensure_engine_loaded), &info) == 0 || info.dli_fname == nullptr)
    return std::nullopt;
  std::error_code ec;
  const fs::path file = fs::canonical(info.dli_fname, ec);
  if (ec) return std::nullopt;
  return file.parent_path();
}

fs::path find_engine_dir() {
  if (const char* env = std::getenv("ATLAS_C_SDK_DIR"); env != nullptr) return fs::path(env);
  std::string tried;
  for (const fs::path& candidate : flir_sdk::_default_sdk_dirs(module_dir())) {
    std::error_code ec;
    if (fs::is_regular_file(candidate / "lib" / "libatlas_c_sdk.so", ec)) return candidate;
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  throw flir_sdk::FileNotFoundError("Cannot locate the thermal engine (libatlas_c_sdk.so); looked in " +
                                    tried +
                                    ". Set ATLAS_C_SDK_DIR to the folder holding lib/libatlas_c_sdk.so.");
}

}  // namespace

void ensure_engine_loaded() {
  static std::mutex loading;
  const std::lock_guard lock(loading);
  if (flir_sdk::is_sdk_loaded()) return;
  flir_sdk::_load_sdk(find_engine_dir());
}

}  // namespace quarn_python
