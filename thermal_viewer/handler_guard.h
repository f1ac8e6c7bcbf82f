// Qt does not let exceptions cross its event loop. Every entry point from Qt
// into the window (signal connections, timers, canvas callbacks) runs its work
// through run_guarded: an error no handler caught ends that handler and is
// written to the error output, and the event loop goes on.
#pragma once

#include <exception>
#include <iostream>
#include <utility>

namespace quarn::viewer {

template <typename Work>
void run_guarded(Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (const std::exception& error) {
    std::cerr << "thermal_viewer: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "thermal_viewer: unknown error\n";
  }
}

// The same as a wrapper for connect(): guarded([this] { ... }).
template <typename Work>
auto guarded(Work work) {
  return [work = std::move(work)](auto&&... args) {
    run_guarded([&] { work(std::forward<decltype(args)>(args)...); });
  };
}

}  // namespace quarn::viewer
