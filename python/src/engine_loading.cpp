#include "engine_loading.h"

#include <dlfcn.h>
#include <malloc.h>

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
  // QUARN_ENGINE_FROM_MODULE_DIR (python/CMakeLists.txt) leads from the
  // installed module's folder to the installed engine, whatever the prefix.
  for (const fs::path& candidate : flir_sdk::_default_sdk_dirs(module_dir(), QUARN_ENGINE_FROM_MODULE_DIR)) {
    std::error_code ec;
    if (fs::is_regular_file(candidate / "lib" / "libatlas_c_sdk.so", ec)) return candidate;
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  throw flir_sdk::FileNotFoundError("Cannot locate the thermal engine (libatlas_c_sdk.so); looked in " +
                                    tried +
                                    ". Set ATLAS_C_SDK_DIR to the folder holding lib/libatlas_c_sdk.so.");
}

// Every open allocates and frees a few megabytes. In the interpreter glibc
// does not raise its thresholds by itself as it does in a C++ program, so it
// hands that memory back to the system after each image and faults it in
// again for the next, which made an open ten times slower than in C++. These
// are the values glibc's own adaptation reaches for such buffers.
void keep_freed_image_memory() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace

void ensure_engine_loaded() {
  static std::mutex loading;
  const std::lock_guard lock(loading);
  if (flir_sdk::is_sdk_loaded()) return;
  flir_sdk::_load_sdk(find_engine_dir());
  keep_freed_image_memory();
}

}  // namespace quarn_python
