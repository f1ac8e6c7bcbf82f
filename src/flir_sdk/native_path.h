#pragma once
// An SDK native string made from a UTF-8 path, freed when it goes out of scope.
#include <atlas_c_sdk.h>

#include <string>

namespace flir_sdk {

class NativePath {
 public:
  explicit NativePath(const std::string& utf8_path);
  ~NativePath();
  NativePath(const NativePath&) = delete;
  NativePath& operator=(const NativePath&) = delete;

  const ACS_NativeChar* get() const;

 private:
  ACS_NativeString* native_ = nullptr;
};

}  // namespace flir_sdk
