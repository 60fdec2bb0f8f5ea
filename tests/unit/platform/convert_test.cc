/*
 * Runs a table of texts through the integer conversion and a few more through the trimming,
 * checking accepted values, exact refusals and which bytes survive at the ends.
 */
#include "platform/convert.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(StrToIntTest, ConvertsOrGivesTheConversionError) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Blanks may lead but not trail. $1C is 1 * 16 + 12 = 28, and 2147483648 is one above INT32_MAX,
  // so it is refused, not wrapped.
  const Case cases[] = {
      {"0", true, 0},          {"28", true, 28},           {"-5", true, -5},
      {"+7", true, 7},         {"  12", true, 12},         {"$1C", true, 28},
      {"0x1c", true, 28},      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0}, {"", false, 0},            {"abc", false, 0},
      {"12 ", false, 0},       {"1.5", false, 0},          {"-", false, 0},
      {"$", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 12345;
    Status status = StrToInt(c.text, &value);
    EXPECT_EQ(status.ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(value, 12345) << "a failed conversion leaves the value alone: " << c.text;
      EXPECT_EQ(status.kind(), Status::Kind::kException);
      EXPECT_EQ(status.message(), std::string("'") + c.text + "' is not a valid integer value");
    }
  }
}

TEST(TrimTest, DropsControlCharactersAndBlanksButKeepsHighBytes) {
  EXPECT_EQ(Trim("  XY20 "), "XY20");
  EXPECT_EQ(Trim("\t\r\n\x01name\x1f"), "name");
  // Where char is signed these bytes are negative, so a signed comparison with the blank would
  // drop them.
  EXPECT_EQ(Trim("\xA0name\xE9"), "\xA0name\xE9");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
}

}  // namespace
}  // namespace kestrin
