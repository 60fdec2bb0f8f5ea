#include "platform/byte_buffer.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/large_block.h"

// Under AddressSanitizer the tail is marked unreadable: nothing may read
// behind the file's bytes other than through a ByteReader, which reads zero
// there without touching memory. Sanitizer builds then catch any such read.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRIN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KESTRIN_ASAN)
#define KESTRIN_ASAN 1
#endif
#ifdef KESTRIN_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace kestrin {

bool ByteBuffer::Allocate(size_t size) {
  Release();
  if (size > SIZE_MAX - kTail) return false;
  uint8_t* block = AllocateBlock(size + kTail);
  if (block == nullptr) return false;
  block_ = std::unique_ptr<uint8_t[], BlockFreer>(block, BlockFreer{size + kTail});
  AdviseLargeBlock(block_.get(), size + kTail);
  size_ = size;
  std::memset(block_.get() + size, 0, kTail);
#ifdef KESTRIN_ASAN
  ASAN_POISON_MEMORY_REGION(block_.get() + size, kTail);
#endif
  return true;
}

void BlockFreer::operator()(uint8_t* block) const { FreeBlock(block, size); }

void ByteBuffer::Release() {
  block_.reset();
  size_ = 0;
}

}  // namespace kestrin
