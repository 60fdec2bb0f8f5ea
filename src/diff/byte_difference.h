// Finding where two byte spans differ, whole blocks at a time: equal stretches
// go through memcmp, only a block that differs is looked at byte by byte.
#ifndef KESTRIN_DIFF_BYTE_DIFFERENCE_H
#define KESTRIN_DIFF_BYTE_DIFFERENCE_H

#include <cstdint>

#include "platform/byte_reader.h"

namespace kestrin {

struct ByteCount {
  uint64_t differing = 0;  // bytes at the same offset that differ + the longer one's excess
  uint64_t first = 0;      // first offset that differs (the shorter length if one starts the other)
};

// Compares a and b whole. differing is 0 exactly when they are equal.
ByteCount CountDifferences(const ByteReader& a, const ByteReader& b);

// The first offset at or after from and below limit where a and b differ,
// each read as if followed by zero bytes without end; limit when there is
// none.
uint64_t NextDifference(const ByteReader& a, const ByteReader& b, uint64_t from, uint64_t limit);

}  // namespace kestrin

#endif  // KESTRIN_DIFF_BYTE_DIFFERENCE_H
