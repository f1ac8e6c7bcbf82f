#include "heap_tuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace quarn::viewer {

void keep_large_buffers_in_heap() noexcept {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // glibc's own ceiling for the dynamic threshold on 64-bit systems, and the
  // trim threshold it pairs with it.
  constexpr int kMmapThreshold = 32 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, 2 * kMmapThreshold);
#endif
}

}  // namespace quarn::viewer
