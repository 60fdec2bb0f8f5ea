// The value parser: every value text the export writes reads back to the
// value it came from, the forms spreadsheets make of them are taken, and
// everything else is refused with its reason.
#include "tables/value_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/field_text.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"

namespace kestrin {
namespace {

// A row of 80 bytes holding value at the field's place, little-endian.
std::vector<uint8_t> RowWith(const Field& field, int64_t value) {
  // Nothing checks the bounds here, so the field's offset plus its width must stay within the 80
  // bytes.
  std::vector<uint8_t> row(80, 0);
  // The unsigned copy makes the shifts yield the two's complement bytes of a negative value: -1
  // fills an int32 with FF, and 1000 (0x3E8) becomes E8 03 00 00.
  const uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < WidthBytes(field.width); ++i) {
    row[static_cast<size_t>(field.offset + i)] = static_cast<uint8_t>(bits >> (8 * i));
  }
  return row;
}

// Stores the value, lets the export write its text and parses that text again. A failed assertion
// leaves this helper but not the calling loop, so the remaining values still run.
void ExpectRoundTrip(const Field& field, int64_t stored) {
  const std::vector<uint8_t> row = RowWith(field, stored);
  RowView view;
  view.row = ByteReader(row.data(), row.size());
  const std::string text = ValueText(field, view);
  int64_t back = -1;
  // The text is also passed as the old text, as for a cell nobody touched. That way a code such as
  // 1E05, which looks like a number, has to be accepted when it comes back unchanged.
  const Status status = ParseValueText(field, text, text, &back);
  ASSERT_TRUE(status.ok()) << field.name << " '" << text << "': " << status.message();
  // The yardstick is the export's own reading of the row, so sign and width are treated alike on
  // both sides.
  ASSERT_EQ(back, StoredValue(field, view)) << field.name << " '" << text << "'";
}

// Every stored field of every table, every value its bytes can hold (a
// spread of values for the int32s): the export's text gives the value back.
TEST(ValueParser, EveryExportedValueReadsBack) {
  // Covers both ends of the range, the steps around zero and those around 1000, where a scale of
  // 0.001 passes from 0.999 to 1.000.
  const std::vector<int64_t> int32s = {INT32_MIN, INT32_MIN + 1, -1000000, -1001, -1, 0, 1, 999, 1000, 1001,
                                       123456789, INT32_MAX - 1, INT32_MAX};
  for (size_t s = 0; s < kSplitCount; ++s) {
    for (const Field* field : TableFields(kSplitTable[s])) {
      // A derived field shows something worked out, such as horsepower from another field, so its
      // text isn't held to the round trip.
      if (IsDerived(*field)) continue;
      if (field->width == Width::kInt32) {
        for (int64_t v : int32s) ExpectRoundTrip(*field, v);
      } else {
        // A stored field that is neither an int32 nor a byte is walked as a word, all 65536 values
        // of it. The counter is wider than the field, so it can step past 0xFFFF and end the loop.
        const int64_t top = field->width == Width::kByte ? 0xFF : 0xFFFF;
        for (int64_t v = 0; v <= top; ++v) ExpectRoundTrip(*field, v);
      }
    }
  }
}

TEST(ValueParser, RowNumbersReadBack) {
  // The format pads to at least four hexadecimal digits but doesn't cut: 0x15 gives "0015",
  // 0x10000 gives "10000" and 123456789 gives "75BCD15".
  const Field row{"row", Width::kNone, -1, Shown::kRowNumber, "%04llX"};
  for (uint64_t n : {uint64_t{0}, uint64_t{0x15}, uint64_t{0xFFFF}, uint64_t{0x10000}, uint64_t{123456789}}) {
    // The number comes from the view itself, so no row bytes are set.
    RowView view;
    view.number = n;
    int64_t back = -1;
    ASSERT_TRUE(ParseValueText(row, ValueText(row, view), &back).ok());
    EXPECT_EQ(back, static_cast<int64_t>(n));
  }
}

const Field kByteDec = Dec("d8", Width::kByte, 0, " %3d");
const Field kWordDec = Dec("d16", Width::kWord, 0, " %4d");
const Field kInt32Dec = Dec("d32", Width::kInt32, 0, " %7d");
// The factor of 10 shows a stored 640 as 6400, so the largest word, 65535, reads 655350.
const Field kRpm{"rpm", Width::kWord, 0, Shown::kDecimal, "/%5drpm", 0, 0, 10};
const Field kByteHex = Hex("h8", Width::kByte, 0, " %02X");
const Field kWordHex = Hex("h16", Width::kWord, 0, " %04X");
const Field kInt32Hex = Hex("h32", Width::kInt32, 0, " %08X");
const Field kTenths = Scaled("t", Width::kByte, 0, " %4.1f", 0.1);
// The bias of 128 is taken off before scaling: a stored 0 shows as -128 * 0.05 = -6.40, 128 as
// 0.00 and 255 as 6.35.
const Field kTwentieths = Scaled("c", Width::kByte, 0, " %5.2f", 0.05, 128);
const Field kThousandths = Scaled("value", Width::kInt32, 0, " %7.3f", 0.001);
const Field kHp = Derived("hp", Width::kWord, 0, Shown::kHorsepower, " %4dhp", "Pwr");
const Field kRowNumber{"row", Width::kNone, -1, Shown::kRowNumber, "%04llX"};

struct Taken {
  const Field* field;
  const char* text;
  int64_t value;
};

// Blanks around a number, a plus sign, leading zeros and zero decimals change nothing, and
// hexadecimal digits may be in either case. The field decides how a text is read: 1e05 is the code
// 0x1E05 in a hexadecimal field, while 1e2 in a decimal one is refused as an exponent form.
TEST(ValueParser, TakesTheFormsSpreadsheetsMake) {
  const Taken cases[] = {
      {&kByteDec, "7", 7},
      {&kByteDec, "0007", 7},
      {&kByteDec, "  255 ", 255},
      {&kByteDec, "\t12\r\n", 12},
      {&kByteDec, "+12", 12},
      {&kByteDec, "12.000", 12},
      {&kByteDec, "12.", 12},
      {&kByteDec, "-0", 0},
      {&kWordDec, "65535", 65535},
      {&kInt32Dec, "-2147483648", INT32_MIN},
      {&kInt32Dec, "2147483647", INT32_MAX},
      {&kRpm, "6400", 640},
      {&kRpm, "655350", 65535},
      {&kByteHex, "ff", 0xFF},
      {&kByteHex, "Ab", 0xAB},
      {&kByteHex, "0000ab", 0xAB},
      {&kWordHex, "5", 5},
      {&kWordHex, "0005", 5},
      {&kWordHex, "1e05", 0x1E05},
      {&kWordHex, "1E05", 0x1E05},
      {&kInt32Hex, "FFFFFFFF", -1},
      {&kInt32Hex, "80000000", INT32_MIN},
      {&kTenths, "3.5", 35},
      {&kTenths, "3.50", 35},
      {&kTenths, "3.5000000", 35},
      {&kTenths, "03.5", 35},
      {&kTenths, ".5", 5},
      {&kTenths, "25.5", 255},
      {&kTenths, "4", 40},
      {&kTwentieths, "-6.40", 0},
      {&kTwentieths, "-6.4", 0},
      {&kTwentieths, "0", 128},
      {&kTwentieths, "0.05", 129},
      {&kTwentieths, "6.35", 255},
      {&kThousandths, "-2147483.648", INT32_MIN},
      {&kThousandths, "2147483.647", INT32_MAX},
      {&kThousandths, "9.8", 9800},
      {&kHp, "138", 138},
      {&kRowNumber, "0015", 0x15},
      {&kRowNumber, "15", 0x15},
      {&kRowNumber, "1a", 0x1A},
  };
  for (const Taken& c : cases) {
    // No case expects -12345, so an accepted text that leaves the value unset is noticed.
    int64_t value = -12345;
    const Status status = ParseValueText(*c.field, c.text, &value);
    ASSERT_TRUE(status.ok()) << c.field->name << " '" << c.text << "': " << status.message();
    EXPECT_EQ(value, c.value) << c.field->name << " '" << c.text << "'";
  }
}

// old_text is what the export wrote for the cell, and why is the whole message, not just its
// start. The cases with a code such as 1E05 as old_text depend on it.
struct Refused {
  const Field* field;
  const char* text;
  const char* old_text;
  const char* why;
};

// The cases also fix which reason wins. 6405 isn't a multiple of 10 and is off the scale, while
// 655360 is one but stands for 65536 and is out of range. With 1E05 as the old text, 100000 is
// reported as a misread code although it is also too large for a word; 90 for 9E01 would fit as
// 0x0090, so without the old text the wrong code would slip in.
TEST(ValueParser, RefusesWithTheReason) {
  const char* exponent =
      "a number in exponent form: a spreadsheet probably shortened it; give the column a plain number format";
  const Refused cases[] = {
      {&kByteDec, "", "", "empty"},
      {&kByteDec, "   ", "", "empty"},
      {&kByteDec, "abc", "", "not a number"},
      {&kByteDec, "1,5", "", "not a number"},
      {&kByteDec, "12 3", "", "not a number"},
      {&kByteDec, "0x12", "", "not a number"},
      {&kByteDec, "-", "", "not a number"},
      {&kByteDec, ".", "", "not a number"},
      {&kByteDec, "256", "", "out of range (0 to 255)"},
      {&kByteDec, "-1", "", "out of range (0 to 255)"},
      {&kByteDec, "99999999999999999999999", "", "out of range (0 to 255)"},
      {&kByteDec, "5.5", "", "not a whole number"},
      {&kByteDec, "1E+02", "", exponent},
      {&kByteDec, "1e2", "", exponent},
      {&kWordDec, "65536", "", "out of range (0 to 65535)"},
      {&kInt32Dec, "2147483648", "", "out of range (-2147483648 to 2147483647)"},
      {&kRpm, "6405", "", "not on the field's scale (steps of 10)"},
      {&kRpm, "655360", "", "out of range (0 to 655350)"},
      {&kTenths, "35.55", "", "not on the field's scale (steps of 0.1)"},
      {&kTenths, "25.6", "", "out of range (0.0 to 25.5)"},
      {&kTenths, "-0.1", "", "out of range (0.0 to 25.5)"},
      {&kTenths, "3.5E+00", "", exponent},
      {&kTwentieths, "1.03", "", "not on the field's scale (steps of 0.05)"},
      {&kTwentieths, "6.40", "", "out of range (-6.40 to 6.35)"},
      {&kThousandths, "1.0005", "", "not on the field's scale (steps of 0.001)"},
      {&kThousandths, "2147483.648", "", "out of range (-2147483.648 to 2147483.647)"},
      {&kByteHex, "G1", "", "not hexadecimal digits"},
      {&kByteHex, "-1", "", "not hexadecimal digits"},
      {&kByteHex, "100", "", "out of range (00 to FF)"},
      {&kWordHex, "10000", "", "out of range (0000 to FFFF)"},
      {&kWordHex, "0x10", "", "not hexadecimal digits"},
      {&kInt32Hex, "100000000", "", "out of range (00000000 to FFFFFFFF)"},
      {&kWordHex, "1.5E+03", "",
       "a number in exponent form, not hexadecimal digits: a spreadsheet probably read a code such as 1E05 as a "
       "number; format the column as text"},
      // The exported code read as a number by a spreadsheet, in each of the
      // forms it shows numbers in: never taken as digits, even when they fit.
      {&kWordHex, "1E+05", "1E05",
       "probably the code 1E05, read by a spreadsheet as the number 1E+05; format the column as text and enter 1E05 "
       "again"},
      {&kWordHex, "100000", "1E05",
       "probably the code 1E05, read by a spreadsheet as the number 100000; format the column as text and enter 1E05 "
       "again"},
      {&kWordHex, "1.00E+05", "1E05",
       "probably the code 1E05, read by a spreadsheet as the number 1.00E+05; format the column as text and enter "
       "1E05 again"},
      {&kWordHex, "90", "9E01",
       "probably the code 9E01, read by a spreadsheet as the number 90; format the column as text and enter 9E01 "
       "again"},
      {&kWordHex, "0", "00E5",
       "probably the code 00E5, read by a spreadsheet as the number 0; format the column as text and enter 00E5 "
       "again"},
      {&kRowNumber, "0", "00E5",
       "probably the code 00E5, read by a spreadsheet as the number 0; format the column as text and enter 00E5 "
       "again"},
      {&kRowNumber, "xyz", "", "not hexadecimal digits"},
  };
  for (const Refused& c : cases) {
    int64_t value = -12345;
    const Status status = ParseValueText(*c.field, c.text, c.old_text, &value);
    ASSERT_FALSE(status.ok()) << c.field->name << " '" << c.text << "' was taken as " << value;
    EXPECT_EQ(status.message(), c.why) << c.field->name << " '" << c.text << "'";
    EXPECT_EQ(value, -12345) << "a refusal leaves the value alone";
  }
}

// Numbers written with many more digits than their value needs, and values
// whose digits reach the 18 an int64 surely holds: the leading and trailing
// zeros never count, the digits of the value do.
TEST(ValueParser, ZerosAroundTheDigitsDontCount) {
  const Taken taken[] = {
      {&kByteDec, "000000000000000000000000000012", 12},
      {&kByteDec, "12.000000000000000000000000000", 12},
      {&kInt32Dec, "-000000000000000000002147483648", INT32_MIN},
      {&kTenths, "0003.500000000000000000000000000", 35},
      {&kTenths, "-0.0", 0},
      {&kThousandths, "2147483.6470000000000000000000", INT32_MAX},
      {&kThousandths, "-.001", -1},
      {&kTwentieths, "+6.35", 255},
      {&kRpm, "6400.0", 640},
  };
  for (const Taken& c : taken) {
    int64_t value = -12345;
    const Status status = ParseValueText(*c.field, c.text, &value);
    ASSERT_TRUE(status.ok()) << c.field->name << " '" << c.text << "': " << status.message();
    EXPECT_EQ(value, c.value) << c.field->name << " '" << c.text << "'";
  }
  // The first two numbers have 18 and 19 digits, one on each side of the limit, and must give the
  // same message. Tiny remainders such as the 1 at the end of 12.0000000000000000000001 are
  // refused and not rounded away, however far behind the point they stand.
  const Refused refused[] = {
      {&kInt32Dec, "999999999999999999", "", "out of range (-2147483648 to 2147483647)"},
      {&kInt32Dec, "1000000000000000000", "", "out of range (-2147483648 to 2147483647)"},
      {&kInt32Dec, "-0000000000000000001000000000000000000", "", "out of range (-2147483648 to 2147483647)"},
      {&kThousandths, "999999999999999.999", "", "out of range (-2147483.648 to 2147483.647)"},
      {&kThousandths, "9999999999999999.999", "", "out of range (-2147483.648 to 2147483.647)"},
      {&kThousandths, "0.0000000000000000000001", "", "not on the field's scale (steps of 0.001)"},
      {&kTenths, "3.50001", "", "not on the field's scale (steps of 0.1)"},
      {&kByteDec, "12.0000000000000000000001", "", "not a whole number"},
      {&kRpm, "6400.5", "", "not on the field's scale (steps of 10)"},
      {&kByteDec, "+-1", "", "not a number"},
      {&kByteDec, "1.2.3", "", "not a number"},
  };
  for (const Refused& c : refused) {
    int64_t value = -12345;
    const Status status = ParseValueText(*c.field, c.text, c.old_text, &value);
    ASSERT_FALSE(status.ok()) << c.field->name << " '" << c.text << "' was taken as " << value;
    EXPECT_EQ(status.message(), c.why) << c.field->name << " '" << c.text << "'";
    EXPECT_EQ(value, -12345) << "a refusal leaves the value alone";
  }
}

// A code that only looks like a number is taken when it is written as the
// export wrote it, or changed to other digits: only the number a spreadsheet
// makes of it is refused.
TEST(ValueParser, CodesThatLookLikeNumbersAreTakenAsWritten) {
  int64_t value = 0;
  // Differs from the exported code in case alone, so it is the code itself and not a number made
  // from it.
  ASSERT_TRUE(ParseValueText(kWordHex, "1e05", "1E05", &value).ok());
  EXPECT_EQ(value, 0x1E05);
  // Four digits are taken as a code someone entered, while a bare 0 against the same old text is
  // refused as the number made of 00E5.
  ASSERT_TRUE(ParseValueText(kWordHex, "0000", "00E5", &value).ok());
  EXPECT_EQ(value, 0);
  // As a number this is ten times the old code's, so it can't be the old code misread.
  ASSERT_TRUE(ParseValueText(kWordHex, "1E06", "1E05", &value).ok());
  EXPECT_EQ(value, 0x1E06);
  // Losing the leading zeros of 0005 does no harm, because 5 has the same value in hexadecimal.
  ASSERT_TRUE(ParseValueText(kWordHex, "5", "0005", &value).ok());
  EXPECT_EQ(value, 5);
}

TEST(ValueParser, NamesAreNoNumbers) {
  // Even plain digits are refused here, as a name field's text is a name and has no value to
  // parse.
  const Field name = Name("name1", 4, " %-6s", "name1.idx", true);
  int64_t value = 0;
  EXPECT_FALSE(ParseValueText(name, "12", &value).ok());
}

}  // namespace
}  // namespace kestrin
