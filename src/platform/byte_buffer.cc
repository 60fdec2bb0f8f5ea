#include "platform/byte_buffer.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace kestrin {

bool ByteBuffer::Allocate(size_t size) {
  Release();
  if (size > SIZE_MAX - kTail) return false;
  // Left uninitialised but for the tail: the caller fills the bytes.
  block_.reset(new (std::nothrow) uint8_t[size + kTail]);
  if (!block_) return false;
  size_ = size;
  std::memset(block_.get() + size, 0, kTail);
  return true;
}

void ByteBuffer::Release() {
  block_.reset();
  size_ = 0;
}

}  // namespace kestrin
