// Large-block advice on POSIX systems: transparent huge pages by madvise,
// where the system has them.
#include <sys/mman.h>

#include <cstdint>

#include "platform/large_block.h"

namespace kestrin {

void AdviseLargeBlock(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kPage = 4096;
  constexpr size_t kWorthIt = size_t{4} << 20;  // below this, the faults cost little
  if (size < kWorthIt) return;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace kestrin
