// Large blocks on POSIX systems: mapped on their own, so that they go back
// to the system when freed.
#include <sys/mman.h>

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

}  // namespace kestrin
