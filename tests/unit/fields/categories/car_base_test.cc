/*
 * Checks the columns of a car row: a signed number, a tuner code, the [R] mark and two names. The
 * names aren't in the row, which holds only indexes into a LineList, so each test fills that list
 * before it formats a row.
 */
#include "fields/categories/car_base.h"

#include <gtest/gtest.h>

#include <string>

#include "support/construct_fixture.h"
#include "support/row_fixture.h"

namespace kestrin {
namespace {

TEST(CarBaseTest, ColumnsOfOneCar) {
  LineList strings;
  strings.Add(" Alpha ");
  strings.Add("Beta");
  // Each entry gives offset, size in bytes and value. Without a mark four blanks take the place of
  // " [R]", so the names stay aligned. Names keep their own blanks, and an index past the list
  // gives an empty name.
  struct Case {
    const char* what;
    std::vector<testing::Put> fields;
    const char* columns;
  } const cases[] = {
      {"all zero", {}, "       0 tuner 00     Alpha   Alpha "},
      {"negative number", {{68, 4, -1}}, "      -1 tuner 00     Alpha   Alpha "},
      {"widest number", {{68, 4, INT32_MIN}}, " -2147483648 tuner 00     Alpha   Alpha "},
      {"tuner code above FF", {{58, 2, 0x1ABC}}, "       0 tuner 1ABC     Alpha   Alpha "},
      {"mark from bit 0", {{0, 1, 0x01}, {62, 2, 1}}, "       0 tuner 00 [R] Alpha  Beta"},
      {"mark from bit 2", {{0, 1, 0x04}, {60, 2, 1}}, "       0 tuner 00 [R]Beta  Alpha "},
      {"bits 3 to 7 give no mark", {{0, 1, 0xF8}, {60, 2, 1}, {62, 2, 1}}, "       0 tuner 00    Beta Beta"},
      {"index past the end", {{60, 2, 2}, {62, 2, 65535}}, "       0 tuner 00     "},
  };
  for (const Case& c : cases) {
    // The length counts words: 36 words are 72 bytes, just enough for the int32 at byte 68.
    const testing::Bytes row = testing::RowBytes(36, c.fields);
    EXPECT_EQ(testing::LineColumns(kCarBaseFields, row, 0, &strings), c.columns) << c.what;
  }
}

// A name is a list line of at most 4096 characters, and ends before a zero
// byte as the text of a C string would; nothing else limits it.
TEST(CarBaseTest, NamesAreCutOnlyAtTheLookUpLimitAndAtAZeroByte) {
  LineList strings;
  strings.Add(std::string(5000, 'N'));
  // The explicit length of 11 keeps the zero byte and "Delta" in the string; a plain literal would
  // already end at "Gamma".
  strings.Add(std::string("Gamma\0Delta", 11));
  const testing::Bytes row = testing::RowBytes(36, {{60, 2, 0}, {62, 2, 1}});
  EXPECT_EQ(testing::LineColumns(kCarBaseFields, row, 0, &strings),
            "       0 tuner 00    " + std::string(4096, 'N') + " Gamma");
}

}  // namespace
}  // namespace kestrin
