#pragma once
// Interrupts of a batch: SIGINT, SIGTERM and SIGHUP are held back in every
// thread while the gate lives and a watcher thread turns them into a stop
// request, so the files being written are finished (never left as
// temporaries) before the process ends by the signal.
#include <signal.h>

#include <atomic>
#include <thread>

namespace quarn_tool {

class InterruptGate {
 public:
  // Create before starting the worker threads (they inherit the mask).
  InterruptGate();
  // Restores the signal mask; if a signal arrived, ends the process by it.
  ~InterruptGate();
  InterruptGate(const InterruptGate&) = delete;
  InterruptGate& operator=(const InterruptGate&) = delete;

  // Turns true when a signal arrived; no new file should be started then.
  const std::atomic<bool>& stop_requested() const { return stop_; }
  int signal_number() const { return signal_; }
  // A stop for another reason (the output cannot be written any more).
  void request_stop() { stop_ = true; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<int> signal_{0};
  sigset_t saved_{};
  std::thread watcher_;
};

}  // namespace quarn_tool
