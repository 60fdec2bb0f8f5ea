#include "text/decimal_digits.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// Every count and every digit string around each power of ten (where the
// count changes), at the bit lengths' edges (where the estimate from the
// bit length changes) and at the ends of the range, against printf.
TEST(DecimalDigitsTest, CountAndDigitsEqualPrintf) {
  std::vector<uint64_t> values = {0, 1, 2, std::numeric_limits<uint64_t>::max(),
                                  std::numeric_limits<uint64_t>::max() - 1};
  uint64_t power = 1;
  for (int i = 0; i < 20; ++i) {
    for (uint64_t v : {power - 1, power, power + 1}) values.push_back(v);
    if (i < 19) power *= 10;
  }
  for (int bit = 1; bit < 64; ++bit) {
    const uint64_t edge = uint64_t{1} << bit;
    for (uint64_t v : {edge - 1, edge, edge + 1}) values.push_back(v);
  }
  for (const uint64_t v : values) {
    char expected[32];
    const int n = std::snprintf(expected, sizeof expected, "%" PRIu64, v);
    ASSERT_EQ(DecimalCount(v), static_cast<size_t>(n)) << v;
    char digits[32] = {};
    PutDecimal(v, static_cast<size_t>(n), digits + n);
    EXPECT_EQ(std::string(digits, static_cast<size_t>(n)), expected) << v;
  }
}

// Fewer places than digits keep the lowest ones; more are zero-filled.
TEST(DecimalDigitsTest, PutDecimalFillsTheGivenPlaces) {
  struct Case {
    uint64_t value;
    size_t count;
    const char* text;
  };
  for (const Case& c : {Case{7, 3, "007"}, Case{1234, 2, "34"}, Case{1234, 3, "234"}, Case{0, 1, "0"},
                        Case{50, 4, "0050"}}) {
    char text[32] = {};
    PutDecimal(c.value, c.count, text + c.count);
    EXPECT_EQ(std::string(text, c.count), c.text) << c.value << " in " << c.count;
  }
}

// Eight digits at a time, below 10^8: every count of places for values
// around each power of ten, at the edges of the lanes the digits are worked
// out in (9999 / 10000, 99 / 100 within them) and on a random sample,
// against printf; the bytes behind the places are zeros.
TEST(DecimalDigitsTest, EightDigitsAtATimeEqualPrintf) {
  std::vector<uint32_t> values = {0, 1, 9, 10, 99, 100, 9999, 10000, 10099, 10100, 99999999, 99990000, 99009900};
  for (uint32_t power = 10; power <= 100000000; power *= 10) {
    for (uint32_t v : {power - 1, power, power + 1}) {
      if (v < 100000000) values.push_back(v);
    }
  }
  uint32_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    values.push_back(state % 100000000);
  }
  for (const uint32_t v : values) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08u", static_cast<unsigned>(v));
    for (size_t count = 1; count <= 8; ++count) {
      char digits[16];
      std::memset(digits, 'x', sizeof digits);
      PutDigits8(v, count, digits);
      ASSERT_EQ(std::string(digits, count), std::string(expected + 8 - count)) << v << " in " << count;
      ASSERT_EQ(std::string(digits + count, 8 - count), std::string(8 - count, '\0')) << v << " in " << count;
    }
  }
}

// The point and up to three decimals in one copy: every fraction of one,
// two and three places, against printf's "%.*f" of it.
TEST(DecimalDigitsTest, PointAndThreeDecimalsEqualPrintf) {
  for (size_t decimals = 1; decimals <= 3; ++decimals) {
    const uint32_t unit = static_cast<uint32_t>(decimal_digits::kPowers[decimals]);
    for (uint32_t part = 0; part < unit; ++part) {
      char expected[16];
      std::snprintf(expected, sizeof expected, "%.*f", static_cast<int>(decimals),
                    static_cast<double>(part) / unit);  // "0.ddd"
      char text[8];
      PutPointAndDigits3(part, decimals, text);
      ASSERT_EQ(std::string(text, decimals + 1), std::string(expected + 1)) << part << " in " << decimals;
    }
  }
}

}  // namespace
}  // namespace kestrin
