// ByteBuffer: an owned block of bytes that holds a whole file, followed by a
// fixed tail of zero bytes. The file's bytes are read through reader(), which
// gives zero for "the byte behind the data" without touching the tail.
#ifndef KESTRIN_PLATFORM_BYTE_BUFFER_H
#define KESTRIN_PLATFORM_BYTE_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/byte_reader.h"

namespace kestrin {

class ByteBuffer {
 public:
  static constexpr size_t kTail = 100;

  // Makes room for size bytes and zeroes the tail behind them. The block
  // held is kept when it is large enough, so a buffer filled again and again
  // (one piece after another) takes its memory once; otherwise it is dropped
  // before a larger one is allocated, so the two are never held at once.
  // The bytes are left as they were. False when the memory can't be had
  // (the buffer is then empty).
  bool Allocate(size_t size);
  void Release();

  uint8_t* data() { return block_.get(); }
  const uint8_t* data() const { return block_.get(); }
  size_t size() const { return size_; }  // the file's bytes, without the tail
  bool empty() const { return block_ == nullptr; }

  // The file's bytes only.
  ByteReader reader() const { return ByteReader(block_.get(), size_); }

 private:
  std::unique_ptr<uint8_t[]> block_;
  size_t size_ = 0;
  size_t capacity_ = 0;  // bytes of block_, the tail's included
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_BYTE_BUFFER_H
