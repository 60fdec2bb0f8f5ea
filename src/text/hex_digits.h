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

namespace hex_digits {

// The two digits of every byte, "00" to "FF".
struct Pairs {
  char text[512];
};
constexpr Pairs MakePairs() {
  Pairs pairs{};
  for (int b = 0; b < 256; ++b) {
    pairs.text[2 * b] = "0123456789ABCDEF"[b >> 4];
    pairs.text[2 * b + 1] = "0123456789ABCDEF"[b & 0xF];
  }
  return pairs;
}
inline constexpr Pairs kPairs = MakePairs();

}  // namespace hex_digits

// The count lowest hexadecimal digits of v, upper case, written backwards
// so that they end at end (zeros where v has fewer): a byte's two digits at
// a time.
inline void PutHex(uint64_t v, size_t count, char* end) {
  char* p = end;
  for (; count >= 2; count -= 2, v >>= 8) {
    p -= 2;
    p[0] = hex_digits::kPairs.text[2 * (v & 0xFF)];
    p[1] = hex_digits::kPairs.text[2 * (v & 0xFF) + 1];
  }
  if (count > 0) p[-1] = "0123456789ABCDEF"[v & 0xF];
}

}  // namespace kestrin

#endif  // KESTRIN_TEXT_HEX_DIGITS_H
