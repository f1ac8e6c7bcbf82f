#pragma once
// Runs one task per item on several threads and hands the results back on
// the calling thread in item order, whatever order they finish in.
#include <atomic>
#include <cstddef>
#include <functional>

namespace quarn_tool {

// work(i) runs on a worker thread for every i in [0, count) until `stop`
// turns true (items not yet started are then left out); deliver(i) runs on
// the calling thread for each finished item, in ascending order with no gap.
// Workers stay at most a few items ahead of delivery, so memory does not
// grow with the count. Returns how many items were delivered. `work` must
// not throw.
size_t run_in_order(size_t count, unsigned jobs, const std::function<void(size_t)>& work,
                    const std::function<void(size_t)>& deliver, const std::atomic<bool>& stop);

// The number of threads "all cores" means here (at least 1).
unsigned default_jobs();

}  // namespace quarn_tool
