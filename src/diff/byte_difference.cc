#include "diff/byte_difference.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

constexpr uint64_t kBlock = 4096;

// First offset in [from, end) where p and q differ, or end. Both hold at
// least end bytes.
uint64_t FirstMismatch(const uint8_t* p, const uint8_t* q, uint64_t from, uint64_t end) {
  while (from < end) {
    const uint64_t n = std::min(kBlock, end - from);
    if (std::memcmp(p + from, q + from, static_cast<size_t>(n)) != 0) {
      while (p[from] == q[from]) ++from;
      return from;
    }
    from += n;
  }
  return end;
}

// First offset in [from, end) whose byte in p isn't zero, or end.
uint64_t FirstNonZero(const uint8_t* p, uint64_t from, uint64_t end) {
  static const uint8_t kZeros[kBlock] = {};
  while (from < end) {
    const uint64_t n = std::min(kBlock, end - from);
    if (std::memcmp(p + from, kZeros, static_cast<size_t>(n)) != 0) {
      while (p[from] == 0) ++from;
      return from;
    }
    from += n;
  }
  return end;
}

}  // namespace

ByteCount CountDifferences(const ByteReader& a, const ByteReader& b) {
  ByteCount count;
  const uint64_t common = std::min<uint64_t>(a.size(), b.size());
  const uint64_t longer = std::max<uint64_t>(a.size(), b.size());
  count.first = FirstMismatch(a.data(), b.data(), 0, common);
  for (uint64_t at = count.first; at < common;) {
    const uint64_t n = std::min(kBlock, common - at);
    if (std::memcmp(a.data() + at, b.data() + at, static_cast<size_t>(n)) != 0) {
      for (uint64_t i = at; i < at + n; ++i) count.differing += a.data()[i] != b.data()[i];
    }
    at += n;
  }
  count.differing += longer - common;
  return count;
}

uint64_t NextDifference(const ByteReader& a, const ByteReader& b, uint64_t from, uint64_t limit) {
  if (from >= limit) return limit;
  const uint64_t common = std::min<uint64_t>({a.size(), b.size(), limit});
  if (from < common) {
    const uint64_t at = FirstMismatch(a.data(), b.data(), from, common);
    if (at < common) return at;
    from = common;
  }
  // Past the shorter one's end the longer one is compared with zeros.
  const ByteReader& longer = a.size() > b.size() ? a : b;
  const uint64_t end = std::min<uint64_t>(longer.size(), limit);
  if (from < end) return FirstNonZero(longer.data(), from, end);
  return limit;
}

}  // namespace kestrin
