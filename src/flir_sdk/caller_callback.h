#pragma once
// Running a caller's function from an SDK callback. The SDK calls back on its
// own threads through plain C function pointers, so nothing may propagate out
// of the caller's function: an escaping exception ends that callback and is
// written to the error output, as an uncaught error in any handler is.
#include <cstdio>
#include <exception>

namespace flir_sdk {

template <typename Function>
void run_caller_callback(const char* what, Function&& function) noexcept {
  try {
    function();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s callback failed: %s\n", what, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s callback failed\n", what);
  }
}

}  // namespace flir_sdk
