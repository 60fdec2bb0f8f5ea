#include "platform/byte_buffer.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace kestrin {

bool ByteBuffer::Allocate(size_t size) {
  if (size > SIZE_MAX - kTail) {
    Release();
    return false;
  }
  if (size + kTail > capacity_) {
    Release();
    // Left uninitialised but for the tail: the caller fills the bytes.
    block_.reset(new (std::nothrow) uint8_t[size + kTail]);
    if (!block_) return false;
    capacity_ = size + kTail;
  }
  size_ = size;
  std::memset(block_.get() + size, 0, kTail);
  return true;
}

void ByteBuffer::Release() {
  block_.reset();
  size_ = 0;
  capacity_ = 0;
}

}  // namespace kestrin
