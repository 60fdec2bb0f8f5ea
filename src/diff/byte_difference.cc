/*
 * Compares two byte spans once, in the constructor, and keeps the starts of the 4096-byte blocks
 * that differ. Next then walks that list instead of the data, and handles the longer span's excess
 * separately by looking for non-zero bytes.
 */
#include "diff/byte_difference.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

// First offset in [from, end) whose byte in p isn't zero, or end.
uint64_t FirstNonZero(const uint8_t* p, uint64_t from, uint64_t end) {
  static const uint8_t kZeros[4096] = {};
  while (from < end) {
    const uint64_t n = std::min<uint64_t>(sizeof kZeros, end - from);
    // A mismatch proves that a non-zero byte lies in this chunk, so the inner loop needs no bound.
    if (std::memcmp(p + from, kZeros, static_cast<size_t>(n)) != 0) {
      while (p[from] == 0) ++from;
      return from;
    }
    from += n;
  }
  return end;
}

}  // namespace

ByteDifferences::ByteDifferences(const ByteReader& a, const ByteReader& b) : a_(a), b_(b) {
  common_ = std::min<uint64_t>(a.size(), b.size());
  first_ = common_;
  for (uint64_t at = 0; at < common_; at += kBlock) {
    const uint64_t n = std::min(kBlock, common_ - at);
    if (std::memcmp(a.data() + at, b.data() + at, static_cast<size_t>(n)) == 0) continue;
    blocks_.push_back(at);
    for (uint64_t i = at; i < at + n; ++i) {
      if (a.data()[i] != b.data()[i]) {
        if (differing_ == 0) first_ = i;
        ++differing_;
      }
    }
  }
  differing_ += std::max<uint64_t>(a.size(), b.size()) - common_;
}

uint64_t ByteDifferences::Next(uint64_t from, uint64_t limit) {
  if (from >= limit) return limit;
  // Going backwards, the cursor is found anew: for from = 5000 the search is for the first block
  // starting at 905 or later, so the block at 4096, which still covers 5000, isn't missed.
  if (from < last_from_) {
    cursor_ = static_cast<size_t>(
        std::lower_bound(blocks_.begin(), blocks_.end(), from - std::min(from, kBlock - 1)) - blocks_.begin());
  }
  last_from_ = from;
  const uint64_t end = std::min(common_, limit);
  if (from < end) {
    while (cursor_ < blocks_.size() && blocks_[cursor_] + kBlock <= from) ++cursor_;
    for (size_t i = cursor_; i < blocks_.size() && blocks_[i] < end; ++i) {
      const uint64_t stop = std::min(blocks_[i] + kBlock, end);
      for (uint64_t at = std::max(blocks_[i], from); at < stop; ++at) {
        if (a_.data()[at] != b_.data()[at]) return at;
      }
    }
    // The common part holds no further difference, so the search goes on where it ends.
    from = end;
  }
  // Past the shorter one's end the longer one is compared with zeros.
  const ByteReader& longer = a_.size() > b_.size() ? a_ : b_;
  const uint64_t longer_end = std::min<uint64_t>(longer.size(), limit);
  if (from < longer_end) {
    const uint64_t at = FirstNonZero(longer.data(), from, longer_end);
    if (at < longer_end) return at;
  }
  return limit;
}

}  // namespace kestrin
