#pragma once
// The state behind one Python Image: the access layer's ThermalImage and the
// lock that serialises calls on it. The GIL is released while the engine
// works, so two Python threads may reach one image at once; the lock keeps
// the engine's per-image state to one caller at a time.
#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "flir_sdk/thermal_image.h"

namespace quarn_python {

namespace py = pybind11;

class ImageHandle {
 public:
  ImageHandle(std::unique_ptr<flir_sdk::ThermalImage> image, std::string path)
      : image_(std::move(image)), path_(std::move(path)) {}

  // Runs `work(image)` with the GIL released and the image locked. A closed
  // image raises ValueError, as Python's own closed files do. Python objects
  // are made by the caller after `run` returns, never inside `work`.
  template <typename Work>
  auto run(Work&& work) {
    py::gil_scoped_release released;
    const std::lock_guard lock(mutex_);
    if (!image_) throw py::value_error("I/O operation on closed image");
    return work(*image_);
  }

  // Releases the engine's objects; later calls do nothing.
  void close() {
    py::gil_scoped_release released;
    const std::lock_guard lock(mutex_);
    image_.reset();
  }

  bool closed() {
    py::gil_scoped_release released;
    const std::lock_guard lock(mutex_);
    return !image_;
  }

  const std::string& path() const { return path_; }

  // Whether the first rendering still has to pick the stored span (the way
  // the camera showed the file) over the engine's automatic one. Read and
  // written only inside `run`.
  bool span_untouched = true;

 private:
  std::mutex mutex_;
  std::unique_ptr<flir_sdk::ThermalImage> image_;
  std::string path_;
};

}  // namespace quarn_python
