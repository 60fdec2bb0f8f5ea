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

}  // namespace
}  // namespace kestrin
