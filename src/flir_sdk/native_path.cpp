/*
 * Holds an SDK string made from a path through the function table for the wrapper's lifetime.
 */
#include "flir_sdk/native_path.h"

#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

NativePath::NativePath(const std::string& utf8_path)
    : native_(sdk().ACS_NativeString_createFrom(utf8_path.c_str())) {}

NativePath::~NativePath() {
  try {
    if (native_ != nullptr) sdk().ACS_NativeString_free(native_);
  } catch (...) {
  }
}

const ACS_NativeChar* NativePath::get() const {
  return sdk().ACS_NativeString_get(native_);
}

}  // namespace flir_sdk
