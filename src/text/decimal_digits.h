// Decimal digits of unsigned integers, written without division loops where
// the compiler allows: the count from the number's bit length and a table of
// powers of ten, the digits two at a time from a table of pairs.
#ifndef KESTRIN_TEXT_DECIMAL_DIGITS_H
#define KESTRIN_TEXT_DECIMAL_DIGITS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrin {

namespace decimal_digits {

// The two digits of 0 to 99.
inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr uint64_t kPowers[20] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL,
                                         1000000000000000000ULL,
                                         10000000000000000000ULL};

}  // namespace decimal_digits

// How many decimal digits v has (at least one).
inline size_t DecimalCount(uint64_t v) {
#if defined(__GNUC__)
  // log10 from log2: bits * 1233 / 4096 is floor(log10(2^bits)) or one
  // less; the table of powers decides which. v | 1 gives 0 one digit.
  const uint64_t w = v | 1;
  const size_t bits = static_cast<size_t>(64 - __builtin_clzll(w));
  const size_t t = (bits * 1233) >> 12;
  return t + (w >= decimal_digits::kPowers[t] ? 1 : 0);
#else
  size_t count = 1;
  for (; v >= 10000; v /= 10000) count += 4;
  if (v >= 1000) return count + 3;
  if (v >= 100) return count + 2;
  return v >= 10 ? count + 1 : count;
#endif
}

// The magnitude of v, also of the most negative one.
inline uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// The whole part of m units of 10^-decimals (unit = 10^decimals): the usual
// numbers of decimals divide by constants, which compile to multiplications.
inline uint64_t WholeOfUnits(uint64_t m, size_t decimals, uint64_t unit) {
  switch (decimals) {
    case 1:
      return m / 10;
    case 2:
      return m / 100;
    case 3:
      return m / 1000;
    default:
      return m / unit;
  }
}

// The count lowest decimal digits of v, written backwards so that they end
// at end (zeros where v has fewer).
inline void PutDecimal(uint64_t v, size_t count, char* end) {
  char* p = end;
  char* const begin = end - count;
  while (p - begin >= 2) {
    const size_t pair = 2 * static_cast<size_t>(v % 100);
    v /= 100;
    p -= 2;
    p[0] = decimal_digits::kPairs[pair];
    p[1] = decimal_digits::kPairs[pair + 1];
  }
  if (p > begin) *--p = static_cast<char>('0' + v % 10);
}

// The eight bytes of v at p, lowest first.
inline void PutBytes(uint64_t v, char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(p, &v, 8);
#else
  for (int k = 0; k < 8; ++k) p[k] = static_cast<char>(v >> (8 * k));
#endif
}

// The eight decimal digits of v < 10^8, leading zeros included, as the
// bytes of a number whose lowest byte is the first digit: worked out in a
// register, a few multiplications and no division loop.
//   abcdefgh -> abcd | efgh << 32     (v / 10^4 and v % 10^4, 32-bit lanes)
//            -> ab | cd << 16 | ...   (a lane / 100 as * 10486 >> 20)
//            -> a | b << 8 | ...      (a 16-bit lane / 10 as * 103 >> 10)
inline uint64_t EightDigitBytes(uint32_t v) {
  uint64_t x = (v / 10000) | (static_cast<uint64_t>(v % 10000) << 32);
  const uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Full;
  x = hundreds | ((x - 100 * hundreds) << 16);
  const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
  x = tens | ((x - 10 * tens) << 8);
  return x + 0x3030303030303030ull;
}

// The count (1 to 8) lowest decimal digits of v < 10^8 at p; writes eight
// bytes (those past the digits are zeros).
inline void PutDigits8(uint32_t v, size_t count, char* p) {
  PutBytes(EightDigitBytes(v) >> (8 * (8 - count)), p);
}

namespace decimal_digits {

// "." and the three digits of every k below 1000, four bytes each.
struct PointAndDigits {
  char text[4000];
};
constexpr PointAndDigits MakePointAndDigits() {
  PointAndDigits table{};
  for (int k = 0; k < 1000; ++k) {
    table.text[4 * k] = '.';
    table.text[4 * k + 1] = static_cast<char>('0' + k / 100);
    table.text[4 * k + 2] = static_cast<char>('0' + k / 10 % 10);
    table.text[4 * k + 3] = static_cast<char>('0' + k % 10);
  }
  return table;
}
inline constexpr PointAndDigits kPointAndDigits = MakePointAndDigits();

}  // namespace decimal_digits

// The decimal point and the `decimals` (1 to 3) digits of part, below
// 10^decimals, at p: one copy of four bytes (those past the digits are
// the digits of part's trailing zeros, to be written over).
inline void PutPointAndDigits3(uint32_t part, size_t decimals, char* p) {
  const size_t k = part * static_cast<size_t>(decimal_digits::kPowers[3 - decimals]);
  std::memcpy(p, decimal_digits::kPointAndDigits.text + 4 * k, 4);
}

}  // namespace kestrin

#endif  // KESTRIN_TEXT_DECIMAL_DIGITS_H
