// Large buffers of the viewer come from the heap from the first frame on.
//
// glibc serves blocks over 128 KiB with a fresh mapping of their own and
// raises that limit only after the first such block is freed. Every picture,
// temperature matrix and histogram of a 1024 x 768 frame is over it, so the
// first frame step after opening a recording paid for touching some 15 MB of
// new pages (40 ms on a virtual machine) that later steps found in the heap.
// Settling the limits at the values glibc would reach by itself removes that
// first cost; it changes no other behaviour.
#pragma once

namespace quarn::viewer {

// Call once, before the first window is made.
void keep_large_buffers_in_heap() noexcept;

}  // namespace quarn::viewer
