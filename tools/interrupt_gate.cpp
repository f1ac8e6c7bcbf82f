/*
 * Blocks the interrupt signals, collects the first one on a watcher thread and raises it again in
 * the destructor, once the watcher has been joined.
 */
#include "interrupt_gate.h"

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <ctime>

namespace quarn_tool {
namespace {

sigset_t interrupt_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
  return set;
}

}  // namespace

InterruptGate::InterruptGate() {
  const sigset_t set = interrupt_signals();
  // Must precede the watcher's start: the thread inherits this mask, and sigtimedwait needs the
  // signals blocked.
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
  watcher_ = std::thread([this] {
    const sigset_t wanted = interrupt_signals();
    // The wait ends every 100 ms so that the loop notices done_.
    const timespec poll{0, 100'000'000};
    while (!done_) {
      const int s = sigtimedwait(&wanted, nullptr, &poll);
      if (s > 0) {
        // Stored before stop_, so whoever sees the stop can already read the number.
        signal_ = s;
        stop_ = true;
        return;
      }
    }
  });
}

InterruptGate::~InterruptGate() {
  done_ = true;
  watcher_.join();
  if (const int s = signal_) {
    // The cleanup handler would find no temporary now; the default action
    // ends the process as the signal asked.
    std::signal(s, SIG_DFL);
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    // The saved mask may itself block this signal, so it is unblocked explicitly before the raise.
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, s);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(s);
  }
  pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace quarn_tool
