/*
 * Checks the text printed for weight reduction, chassis and racing body rows, and for brake rows
 * that show the leading columns alone. A table of cases pairs raw row bytes with the exact
 * expected text, which pins down offsets, column widths, number bases and scaling together. A
 * second test runs two scaled fields through their whole range and compares the text with integer
 * division. Rows are built in memory with RowData, and their multi-byte numbers are little-endian.
 */
#include "fields/categories/brake_chassis_body.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "support/row_fixture.h"

namespace kestrin {
namespace {

using testing::ColumnCase;
using testing::RowData;

// Gives all bytes the same value, so that 0xFF drives a field to its top whatever its offset or
// width: a byte reads 255, a word 65535.
RowData Filled(size_t size, uint8_t value) {
  RowData row(size);
  for (size_t i = 0; i < size; ++i) row.Byte(i, value);
  return row;
}

TEST(BrakeChassisBodyColumnsTest, ShowEveryColumnAsTheTablesGiveIt) {
  // Cases with a Line expect the leading columns too: the row number, words 0 and 2 in hexadecimal
  // and, where the table has one, the int32 at byte 4 in thousandths (1250 gives 1.250). A final
  // 12 makes the row start at byte 12 of the data. In the last chassis row len thus comes from
  // byte 20 (8) and hgt from byte 22 (10), while wgt would lie at byte 26, past the 24 bytes, and
  // reads 0. The label ofs0D counts in hexadecimal, ofs22 and ofs24 in decimal.
  const ColumnCase cases[] = {
      {"brake kit example: the leading columns only", nullptr,
       RowData(10).Word(0, 0x0012).Int32(4, 1250).Byte(8, 1), "0003 0012 0000   1.250",
       testing::Line{1, 3}},
      {"brake controller example: the leading columns only", nullptr,
       RowData(10).Word(0, 0x0012).Int32(4, 1250).Byte(8, 1), "0003 0012 0000   1.250",
       testing::Line{2, 3}},
      {"chassis example", &kChassisFields,
       RowData::Hex("02 01 00 00 00 03 2D 37 4E 11 3C 05 0B 0A E2 04 34 12 FF 00"),
       "0005 0102 0000 len:4430, hgt:1340, wgt:1250  ofs06: 45%  ofs07: 55%  ofs0C:0A0B  "
       "ofs10:1234  ofs12:00FF",
       testing::Line{4, 5}},
      {"chassis zeros", &kChassisFields, RowData(20),
       " len:   0, hgt:   0, wgt:   0  ofs06:  0%  ofs07:  0%  ofs0C:0000  ofs10:0000  ofs12:0000"},
      {"chassis at the top of every field widens the decimal columns", &kChassisFields,
       Filled(20, 0xFF),
       " len:65535, hgt:65535, wgt:65535  ofs06:255%  ofs07:255%  ofs0C:FFFF  ofs10:FFFF  "
       "ofs12:FFFF"},
      {"chassis len of five digits", &kChassisFields, RowData(20).Word(8, 12345).Word(18, 255),
       " len:12345, hgt:   0, wgt:   0  ofs06:  0%  ofs07:  0%  ofs0C:0000  ofs10:0000  ofs12:00FF"},
      {"chassis row of 6 words reads the next row, the last row zeros", &kChassisFields,
       RowData(24).Word(8, 1).Word(10, 2).Bytes(12, {0x0C, 0x0D, 0x0E, 0, 0x10, 0x11, 0x12, 0x13}),
       " len:   1, hgt:   2, wgt:  14  ofs06:  0%  ofs07:  0%  ofs0C:0D0C  ofs10:1110  ofs12:1312"},
      {"chassis last row of 6 words", &kChassisFields,
       RowData(24).Bytes(12, {0, 0, 0, 0, 0, 0, 6, 7, 8, 0, 10, 0}),
       " len:   8, hgt:  10, wgt:   0  ofs06:  6%  ofs07:  7%  ofs0C:0000  ofs10:0000  ofs12:0000",
       testing::Line{}, 12},

      {"weight reduction example", &kWeightReductionFields,
       RowData::Hex("01 00 00 00 D4 30 00 00 64 00 07 01"),
       "0001 0001 0000  12.500 state 1  wr: 10.0%  ofs0A:  7%", testing::Line{5, 1}},
      {"weight reduction zeros", &kWeightReductionFields, RowData(12),
       " state 0  wr:  0.0%  ofs0A:  0%"},
      {"weight reduction wr 65535 widens to six places", &kWeightReductionFields,
       Filled(12, 0xFF), " state 255  wr:6553.5%  ofs0A:255%"},
      {"weight reduction wr 1000", &kWeightReductionFields, RowData(12).Word(8, 1000),
       " state 0  wr:100.0%  ofs0A:  0%"},

      {"racing body example", &kRacingBodyFields,
       RowData::Hex("00 02 01 00 C8 AF 00 00 10 00 20 00 05 50 02 00 78 5F 96 82 64 A0 1E 00 "
                     "19 00 F4 06"),
       "0000 0200 0001  45.000 0010 0020  ofs0D: 80%  ofs22:  30  ofs24:  25  wr:  5% type 2, "
       "fDF 1.50 1.20/0.95, rDF 1.60 1.30/1.00  width: 1780mm",
       testing::Line{6, 0}},
      {"racing body zeros", &kRacingBodyFields, RowData(28),
       " 0000 0000  ofs0D:  0%  ofs22:   0  ofs24:   0  wr:  0% type 0, fDF 0.00 0.00/0.00, "
       "rDF 0.00 0.00/0.00  width:    0mm"},
      {"racing body at the top of every field", &kRacingBodyFields, Filled(28, 0xFF),
       " FFFF FFFF  ofs0D:255%  ofs22:65535  ofs24:65535  wr:255% type 255, fDF 2.55 2.55/2.55, "
       "rDF 2.55 2.55/2.55  width:65535mm"},
      {"racing body downforce bytes in their own places", &kRacingBodyFields,
       RowData(28).Bytes(16, {1, 2, 3, 4, 5, 6}),
       " 0000 0000  ofs0D:  0%  ofs22:   0  ofs24:   0  wr:  0% type 0, fDF 0.03 0.01/0.02, "
       "rDF 0.06 0.04/0.05  width:    0mm"},
      {"racing body last row of 6 words: zeros behind the data", &kRacingBodyFields,
       RowData(24).Word(20, 0x1234).Byte(22, 9),
       " 1234 0009  ofs0D:  0%  ofs22:   0  ofs24:   0  wr:  0% type 0, fDF 0.00 0.00/0.00, "
       "rDF 0.00 0.00/0.00  width:    0mm",
       testing::Line{}, 12},
  };
  testing::ExpectColumns(cases);
}

// The scaled columns print the field divided by 10 or 100 exactly, for every
// value the field can hold: checked against integer arithmetic.
TEST(BrakeChassisBodyColumnsTest, ScaledColumnsAreExactForEveryValue) {
  // The word at byte 8 holds wr in tenths of a percent. Quotient and remainder give the digits
  // without floating point: 1000 becomes 100.0 and 65535 becomes 6553.5.
  for (int w = 0; w <= 0xFFFF; ++w) {
    char expected[64];
    std::snprintf(expected, sizeof expected, " state 0  wr:%3d.%d%%  ofs0A:  0%%", w / 10, w % 10);
    // Only word 8 is set, so state and ofs0A stay 0. The assertion ends the test at the first
    // wrong value instead of reporting thousands.
    ASSERT_EQ(testing::RunStep(&kWeightReductionFields, RowData(12).Word(8, static_cast<uint16_t>(w)).data()),
              expected)
        << w;
  }
  for (int b = 0; b <= 0xFF; ++b) {
    // Byte 18 is the value printed first after fDF; bytes 16 and 17 follow it in the text.
    const std::string line =
        testing::RunStep(&kRacingBodyFields, RowData(28).Byte(18, static_cast<uint8_t>(b)).data());
    char expected[32];
    // The remainder needs two digits: 7 must give 0.07, not 0.7. The blanks on both sides keep a
    // longer number from matching.
    std::snprintf(expected, sizeof expected, " fDF %d.%02d ", b / 100, b % 100);
    EXPECT_NE(line.find(expected), std::string::npos) << b << ": " << line;
  }
}

}  // namespace
}  // namespace kestrin
