// Where two byte spans differ, found in one pass: equal stretches go through
// memcmp a block at a time, and the blocks that differ are remembered, so
// that the rows are later looked for only there.
#ifndef KESTRIN_DIFF_BYTE_DIFFERENCE_H
#define KESTRIN_DIFF_BYTE_DIFFERENCE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_reader.h"

namespace kestrin {

class ByteDifferences {
 public:
  // Compares a and b whole; both must stay valid while this is used.
  ByteDifferences(const ByteReader& a, const ByteReader& b);

  // Bytes at the same offset that differ, plus the longer one's excess; 0
  // exactly when a and b are equal.
  uint64_t differing() const { return differing_; }
  // The first offset that differs (the shorter length when one starts the
  // other).
  uint64_t first() const { return first_; }

  // The first offset at or after from and below limit where a and b differ,
  // each read as if followed by zero bytes without end; limit when there is
  // none. Fastest when from never decreases between calls.
  uint64_t Next(uint64_t from, uint64_t limit);

 private:
  static constexpr uint64_t kBlock = 4096;

  ByteReader a_, b_;
  uint64_t common_ = 0;
  uint64_t differing_ = 0;
  uint64_t first_ = 0;
  std::vector<uint64_t> blocks_;  // starts of the blocks of the common part that differ
  size_t cursor_ = 0;             // no block before it ends after the last from
  uint64_t last_from_ = 0;
};

}  // namespace kestrin

#endif  // KESTRIN_DIFF_BYTE_DIFFERENCE_H
