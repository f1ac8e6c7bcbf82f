// Every extern "C" function runs its body through `guarded`, so no exception
// crosses the C boundary and the thread's last error always tells the outcome.
#pragma once

#include <exception>
#include <new>
#include <utility>

#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "base/last_error.h"

namespace quarn {

template <typename Result, typename Body>
Result guarded(Result on_failure, Body&& body) noexcept {
  clear_last_error();
  try {
    return std::forward<Body>(body)();
  } catch (const EngineError& e) {
    set_last_error(e.code(), e.what());
  } catch (const FormatError& e) {
    set_last_error(ErrorCode::corrupt, e.what());
  } catch (const std::bad_alloc&) {
    set_last_error(ErrorCode::out_of_memory, "out of memory");
  } catch (const std::exception& e) {
    set_last_error(ErrorCode::internal, e.what());
  } catch (...) {
    set_last_error(ErrorCode::internal, "unknown failure");
  }
  return on_failure;
}

template <typename Body>
void guarded_void(Body&& body) noexcept {
  guarded<int>(0, [&] {
    std::forward<Body>(body)();
    return 0;
  });
}

// The body of every _free function: deletes what the interface handed out
// (NULL is allowed) and, like every call, clears the last error.
template <typename T>
void release(T* object) noexcept {
  guarded_void([&] { delete object; });
}

// Throws the null-handle error for a missing object argument.
template <typename T>
T& require(T* handle, const char* what) {
  if (handle == nullptr) throw EngineError(ErrorCode::null_handle, std::string(what) + " is NULL");
  return *handle;
}

}  // namespace quarn
