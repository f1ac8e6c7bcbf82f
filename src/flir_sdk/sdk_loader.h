#pragma once
// Finding and loading the engine library (libatlas_c_sdk.so). Loading is an
// explicit step that the program's main performs once, before anything else
// touches the SDK; nothing loads at static-initialisation time.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace flir_sdk {

// The SDK folder: $ATLAS_C_SDK_DIR if set (unchecked), else the first default
// place whose lib/ holds libatlas_c_sdk.so. Throws FileNotFoundError.
std::filesystem::path _find_sdk_dir();

// The default places in search order for a program in `executable_dir`
// (the folder of /proc/self/exe): the build tree's engine first, but only
// when the program itself lies inside that build tree; then the installed
// engine (<libdir>/quarn-thermal/engine) and the one beside a relocated
// installation (<libdir>/quarn-thermal/engine beside the program's <bindir>).
std::vector<std::filesystem::path> _default_sdk_dirs(
    const std::optional<std::filesystem::path>& executable_dir);

// The same for a file installed elsewhere than the programs (the Python
// module): `engine_from_own_dir` leads from the installed folder of
// `own_dir` to the installed engine.
std::vector<std::filesystem::path> _default_sdk_dirs(const std::optional<std::filesystem::path>& own_dir,
                                                     const std::filesystem::path& engine_from_own_dir);

// Loads <sdk_dir>/lib/libatlas_c_sdk.so (after its optional companion
// libraries) and binds every function of the C interface. Throws
// FileNotFoundError when the library file is missing, FLIRSDKError when it
// cannot be loaded.
void _load_sdk(const std::filesystem::path& sdk_dir);

// Finds and loads the SDK unless it is already loaded. Call once from main.
void initialize_sdk();

// Path of the loaded library as text (empty before loading).
std::string get_sdk_version();
bool is_sdk_loaded();

}  // namespace flir_sdk
