/*
 * Worker threads take item numbers in ascending order and mark them finished, while the calling
 * thread waits for the next number due and delivers it. One mutex guards the counters and flags,
 * and one condition variable signals every change to them. Both callbacks run with the mutex
 * released.
 */
#include "ordered_runner.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace quarn_tool {

unsigned default_jobs() {
  // The cores this process may run on (taskset, containers), not all the machine's.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  // hardware_concurrency may return 0 when the number is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

size_t run_in_order(size_t count, unsigned jobs, const std::function<void(size_t)>& work,
                    const std::function<void(size_t)>& deliver, const std::atomic<bool>& stop) {
  if (count == 0) return 0;
  // No more threads than items, and at least one. Limiting count to 4096 before the cast keeps a
  // huge count from being truncated.
  jobs = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(std::min<size_t>(count, 4096))));
  const size_t window = 4 * static_cast<size_t>(jobs);

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> finished(count, 0);
  size_t next_to_start = 0;
  size_t delivered = 0;
  unsigned running_workers = jobs;

  auto worker = [&] {
    for (;;) {
      size_t item;
      {
        std::unique_lock lock(mutex);
        // With 8 jobs the window is 32, so item 32 waits until item 0 has been delivered.
        changed.wait(lock,
                     [&] { return stop || next_to_start >= count || next_to_start < delivered + window; });
        if (stop || next_to_start >= count) break;
        item = next_to_start++;
      }
      work(item);
      {
        const std::lock_guard lock(mutex);
        finished[item] = 1;
      }
      changed.notify_all();
    }
    {
      const std::lock_guard lock(mutex);
      --running_workers;
    }
    changed.notify_all();
  };

  std::vector<std::thread> threads;
  threads.reserve(jobs);
  for (unsigned i = 0; i < jobs; ++i) threads.emplace_back(worker);

  std::unique_lock lock(mutex);
  while (delivered < count) {
    // The time limit is needed because setting stop wakes nobody.
    changed.wait_for(lock, std::chrono::milliseconds(100),
                     [&] { return finished[delivered] || running_workers == 0; });
    // Tested before the worker count, so items finished before or after stop are still delivered.
    if (finished[delivered]) {
      const size_t item = delivered;
      // Released so that workers can go on during a slow delivery.
      lock.unlock();
      deliver(item);
      lock.lock();
      ++delivered;
      changed.notify_all();
      continue;
    }
    // Items never started once `stop` turned true: nothing more will finish.
    if (running_workers == 0) break;
    // Workers waiting for room learn of `stop` here.
    if (stop) changed.notify_all();
  }
  lock.unlock();
  changed.notify_all();
  for (std::thread& t : threads) t.join();
  return delivered;
}

}  // namespace quarn_tool
