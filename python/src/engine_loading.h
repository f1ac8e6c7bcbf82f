#pragma once
// Loading the engine for the module. The module looks where the programs
// look (sdk_loader.h), measured from its own file instead of the running
// program, which is the Python interpreter: $ATLAS_C_SDK_DIR, then the build
// tree's engine for a module inside that build tree, then the installed one
// (where the build installs it, or beside the module's own installation, so
// `cmake --install --prefix` into any folder works).
#include <string>

namespace quarn_python {

// Loads the engine once; later calls return at once. Throws
// flir_sdk::FileNotFoundError naming where it looked.
void ensure_engine_loaded();

}  // namespace quarn_python
