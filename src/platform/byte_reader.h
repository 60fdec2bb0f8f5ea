// ByteReader: bounds-checked little-endian reads from a byte span.
//
// Values are built from single bytes with shifts, so the host's byte order and
// alignment never matter. A byte at or past the end of the span reads as zero:
// callers that must not run past the data check with Has() first, and callers
// that decode fixed columns of short rows get deterministic zeros instead of
// whatever lies behind the data. Nothing outside the span is ever touched.
#ifndef KESTRIN_PLATFORM_BYTE_READER_H
#define KESTRIN_PLATFORM_BYTE_READER_H

#include <cstddef>
#include <cstdint>

namespace kestrin {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  // True when the n bytes at off lie inside the span (no overflow of off + n).
  bool Has(size_t off, size_t n) const { return off <= size_ && n <= size_ - off; }

  uint8_t U8(size_t off) const { return off < size_ ? data_[off] : 0; }
  uint16_t U16(size_t off) const {
    return static_cast<uint16_t>(U8(off) | (U8(off + 1) << 8));
  }
  uint32_t U32(size_t off) const {
    return static_cast<uint32_t>(U8(off)) | (static_cast<uint32_t>(U8(off + 1)) << 8) |
           (static_cast<uint32_t>(U8(off + 2)) << 16) | (static_cast<uint32_t>(U8(off + 3)) << 24);
  }
  int16_t I16(size_t off) const { return static_cast<int16_t>(U16(off)); }
  int32_t I32(size_t off) const { return static_cast<int32_t>(U32(off)); }

  // A reader over the bytes from off on (empty when off is past the end).
  ByteReader From(size_t off) const {
    return off < size_ ? ByteReader(data_ + off, size_ - off) : ByteReader();
  }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// off + n without wrap-around; false when the sum does not fit.
inline bool CheckedAdd(uint64_t a, uint64_t b, uint64_t* sum) {
  if (b > UINT64_MAX - a) return false;
  *sum = a + b;
  return true;
}

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_BYTE_READER_H
