// An owned handle of a library opened with dlopen: closed with the object.
#pragma once

#include <dlfcn.h>

#include <string>
#include <utility>

namespace quarn {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  // Opens `path` with dlopen's `flags`; an empty object with dlerror's text
  // in `failure` when it cannot.
  DynamicLibrary(const char* path, int flags, std::string& failure) : handle_(dlopen(path, flags)) {
    if (handle_ == nullptr) {
      const char* reason = dlerror();
      failure = reason != nullptr ? reason : "unknown reason";
    }
  }
  ~DynamicLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  DynamicLibrary(DynamicLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  explicit operator bool() const noexcept { return handle_ != nullptr; }
  void* handle() const noexcept { return handle_; }
  void* symbol(const char* name) const noexcept { return dlsym(handle_, name); }

 private:
  void* handle_ = nullptr;
};

}  // namespace quarn
