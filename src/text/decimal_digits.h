// Decimal digits of unsigned integers: the count from the number's bit
// length and a table of powers of ten, the digits two at a time from a table
// of pairs (with zeros in front where a fixed count of places asks for them,
// which std::to_chars doesn't write).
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

}  // namespace kestrin

#endif  // KESTRIN_TEXT_DECIMAL_DIGITS_H
