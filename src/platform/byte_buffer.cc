/*
 * Gives a buffer a new block with zeroed bytes behind the data, freeing the old block first.
 */
#include "platform/byte_buffer.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/large_block.h"

namespace kestrin {

bool ByteBuffer::Allocate(size_t size) {
  Release();
  // Without this check size + kTail could wrap round and give a block too small for the data.
  if (size > SIZE_MAX - kTail) return false;
  uint8_t* block = AllocateBlock(size + kTail);
  if (block == nullptr) return false;
  block_ = std::unique_ptr<uint8_t[], BlockFreer>(block, BlockFreer{size + kTail});
  size_ = size;
  std::memset(block_.get() + size, 0, kTail);
  return true;
}

void BlockFreer::operator()(uint8_t* block) const { FreeBlock(block, size); }

void ByteBuffer::Release() {
  block_.reset();
  size_ = 0;
}

}  // namespace kestrin
