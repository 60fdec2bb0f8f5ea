/*
 * Checks the columns that open a line: row number, two hexadecimal words and, for some splits, a
 * value in thousandths. A helper renders one built row through a split's leading fields; fixed
 * examples and a numeric sweep compare its text.
 */
#include "fields/leading_columns.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "support/construct_fixture.h"
#include "support/row_fixture.h"

namespace kestrin {
namespace {

// Each put is a byte offset, a width in bytes and a value; split must be a number FindSplit knows,
// as its result is dereferenced.
std::string Leading(int split, uint64_t r, const std::vector<testing::Put>& fields) {
  const testing::Bytes row = testing::RowBytes(4, fields);
  return testing::LineColumns(LeadingLineFields(*FindSplit(split)), row, 0, nullptr, r);
}

TEST(LeadingColumnsTest, RowNumberWordsAndValueColumn) {
  EXPECT_EQ(Leading(1, 0, {{0, 2, 0x0123}, {2, 2, 0x4567}, {4, 4, 1234}}), "0000 0123 4567   1.234");
  EXPECT_EQ(Leading(1, 0x1FFFF, {{0, 2, 0xABCD}}), "1FFFF ABCD 0000   0.000");
  EXPECT_EQ(Leading(4, 3, {{4, 4, 1234}}), "0003 0000 0000");     // no value column
  EXPECT_EQ(Leading(31, 3, {{0, 2, 5}}), " 0005 0000");          // no row number either
  EXPECT_EQ(Leading(2, 0, {{4, 4, INT32_MIN}}), "0000 0000 0000 -2147483.648");
}

// The value column shows n / 1000 with three decimals for every n; checked
// against integer arithmetic over a dense range and a sweep of all others.
TEST(LeadingColumnsTest, ValueColumnIsExact) {
  auto check = [](int64_t n) {
    const int32_t v = static_cast<int32_t>(n);
    char expected[64];
    // Unsigned subtraction gives INT32_MIN its magnitude 2147483648, which int32_t can't hold.
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char number[32];
    std::snprintf(number, sizeof number, "%s%" PRIu64 ".%03" PRIu64, v < 0 ? "-" : "", magnitude / 1000,
                  magnitude % 1000);
    std::snprintf(expected, sizeof expected, "0000 0000 0000 %7s", number);
    const std::string line = Leading(1, 0, {{4, 4, v}});
    if (line != expected) ADD_FAILURE() << n << ": " << line << " instead of " << expected;
    return line == expected;
  };
  for (int64_t n = -100000; n <= 100000; ++n) {
    if (!check(n)) return;
  }
  for (int64_t n = INT32_MIN; n <= INT32_MAX; n += 30011) {
    if (!check(n)) return;
  }
  // The sweep's last step lands 3052 short of INT32_MAX, so the upper limit needs its own check.
  check(INT32_MAX);
}

}  // namespace
}  // namespace kestrin
