// Upper-case hexadecimal digits of unsigned integers: the one writer of
// them for every text (line columns, value texts, row numbers, dumps).
#ifndef KESTRIN_TEXT_HEX_DIGITS_H
#define KESTRIN_TEXT_HEX_DIGITS_H

#include <cstddef>
#include <cstdint>

namespace kestrin {

// How many hexadecimal digits v has (at least one).
inline size_t HexCount(uint64_t v) {
  size_t count = 1;
  for (v >>= 4; v != 0; v >>= 4) ++count;
  return count;
}

// The count lowest hexadecimal digits of v, upper case, written backwards
// so that they end at end (zeros where v has fewer).
inline void PutHex(uint64_t v, size_t count, char* end) {
  for (char* p = end; count > 0; --count, v >>= 4) *--p = "0123456789ABCDEF"[v & 0xF];
}

}  // namespace kestrin

#endif  // KESTRIN_TEXT_HEX_DIGITS_H
