// Owning pointers for GLib objects: every Aravis or GIO object the engine
// holds is released by its deleter, never by hand.
#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <thread>
#include <tuple>

namespace quarn::camera {

struct GObjectUnref {
  void operator()(gpointer object) const noexcept {
    if (object != nullptr) g_object_unref(object);
  }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Drops the references on a thread of its own: letting go of the objects of
// a camera that stopped answering waits for its control channel to time out
// (about 5 s), which no caller should wait for.
template <typename... T>
void release_in_background(GObjectPtr<T>... objects) {
  std::thread([held = std::make_tuple(std::move(objects)...)]() mutable {
    std::apply([](auto&... each) { (each.reset(), ...); }, held);
  }).detach();
}

struct GErrorFree {
  void operator()(GError* error) const noexcept { g_error_free(error); }
};

// Collects a GError out-parameter: pass out() to the call, then ask failed().
class GErrorSlot {
 public:
  GError** out() noexcept {
    error_.reset();
    raw_ = nullptr;
    return &raw_;
  }
  bool failed() noexcept {
    take();
    return error_ != nullptr;
  }
  std::string message() {
    take();
    return error_ != nullptr && error_->message != nullptr ? error_->message : "unknown failure";
  }

 private:
  void take() noexcept {
    if (raw_ != nullptr) {
      error_.reset(raw_);
      raw_ = nullptr;
    }
  }
  GError* raw_ = nullptr;
  std::unique_ptr<GError, GErrorFree> error_;
};

}  // namespace quarn::camera
