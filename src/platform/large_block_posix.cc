// Large-block advice on POSIX systems: transparent huge pages by madvise,
// where the system has them.
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/large_block.h"

namespace kestrin {

namespace {
// From this size on a block is mapped on its own rather than taken from the
// heap, whose freed space the allocator may keep.
constexpr size_t kMapFrom = size_t{1} << 20;
}  // namespace

uint8_t* AllocateBlock(size_t size) {
  if (size < kMapFrom) return new (std::nothrow) uint8_t[size];
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : static_cast<uint8_t*>(block);
}

void FreeBlock(uint8_t* block, size_t size) {
  if (block == nullptr) return;
  if (size < kMapFrom) {
    delete[] block;
  } else {
    munmap(block, size);
  }
}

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
