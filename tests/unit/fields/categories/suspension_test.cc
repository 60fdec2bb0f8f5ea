/*
 * Checks the suspension columns, where one row feeds many groups of three or two values. A case
 * table compares full lines, among them one whose bytes equal their own offsets. A second test
 * runs all 256 byte values through the two scalings, tenths and signed twentieths, and compares
 * them with integer arithmetic.
 */
#include "fields/categories/suspension.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/row_fixture.h"

namespace kestrin {
namespace {

using testing::ColumnCase;
using testing::RowData;

constexpr size_t kRowSize = 76;  // 38 words hold byte 74

// Puts one value in all bytes, which shows how a given byte looks in each column at once.
RowData Filled(uint8_t value) {
  RowData row(kRowSize);
  for (size_t i = 0; i < kRowSize; ++i) row.Byte(i, value);
  return row;
}

// Makes a printed number name the byte it came from: fSR 3.1 is byte 31 in tenths, and fDB 42 1/39
// reads bytes 42 and 39. Two swapped offsets would show up in the text.
RowData Counting() {
  RowData row(kRowSize);
  for (size_t i = 0; i < kRowSize; ++i) row.Byte(i, static_cast<uint8_t>(i));
  return row;
}

TEST(SuspensionColumnsTest, ShowEveryColumnAsTheTableGivesIt) {
  // The fT and rT columns show (byte - 128) / 20, so 126 gives -0.10 and 136 gives 0.40. In the
  // last case the row starts at byte 12 of the data and keeps only 12 bytes: type comes from data
  // byte 20, the fC values from bytes 21 to 23, and the columns further on read zeros. A zero byte
  // still prints as -6.40 in fT and rT because of the centre at 128.
  const ColumnCase cases[] = {
      {"example", &kSuspensionFields,
       RowData(kRowSize)
           .Word(0, 0x1307)
           .Word(2, 0x0021)
           .Int32(4, 30000)
           .Bytes(8, {3, 0, 50, 15, 0, 50, 10, 126, 136, 129, 120, 100, 180, 140, 100, 180, 135})
           .Bytes(29, {30, 120, 55, 30, 120, 48})
           .Byte(39, 10).Byte(42, 6).Byte(46, 10).Byte(49, 7).Byte(53, 10).Byte(56, 5)
           .Byte(60, 10).Byte(63, 4).Byte(67, 7).Byte(70, 3).Byte(71, 7).Byte(74, 2),
       "0007 1307 0021  30.000 type 3, fSR  5.5  3.0/12.0, rSR  4.8  3.0/12.0, fRH 140 100/180, "
       "rRH 135 100/180, fDB  6 1/10, rDB  5 1/10, fDR  7 1/10, rDR  4 1/10, fC  1.5  0.0/ 5.0, "
       "rC  1.0  0.0/ 5.0, fT -0.10/0.40, rT  0.05/-0.40, fS  3 1/ 7, rS  2 1/ 7",
       testing::Line{19, 7}},
      {"every byte its own offset: each column reads its own byte", &kSuspensionFields, Counting(),
       " type 8, fSR  3.1  2.9/ 3.0, rSR  3.4  3.2/ 3.3, fRH  21  19/ 20, rRH  24  22/ 23, "
       "fDB 42 1/39, rDB 56 1/53, fDR 49 1/46, rDR 63 1/60, fC  1.1  0.9/ 1.0, rC  1.4  1.2/ 1.3, "
       "fT -5.65/-5.60, rT -5.55/-5.50, fS 70 1/67, rS 74 1/71"},
      {"bytes at 0", &kSuspensionFields, Filled(0),
       " type 0, fSR  0.0  0.0/ 0.0, rSR  0.0  0.0/ 0.0, fRH   0   0/  0, rRH   0   0/  0, "
       "fDB  0 1/ 0, rDB  0 1/ 0, fDR  0 1/ 0, rDR  0 1/ 0, fC  0.0  0.0/ 0.0, rC  0.0  0.0/ 0.0, "
       "fT -6.40/-6.40, rT -6.40/-6.40, fS  0 1/ 0, rS  0 1/ 0"},
      {"bytes at 128: twentieths without a sign", &kSuspensionFields, Filled(128),
       " type 128, fSR 12.8 12.8/12.8, rSR 12.8 12.8/12.8, fRH 128 128/128, rRH 128 128/128, "
       "fDB 128 1/128, rDB 128 1/128, fDR 128 1/128, rDR 128 1/128, fC 12.8 12.8/12.8, "
       "rC 12.8 12.8/12.8, fT  0.00/0.00, rT  0.00/0.00, fS 128 1/128, rS 128 1/128"},
      {"bytes at 255 widen the two-place columns", &kSuspensionFields, Filled(255),
       " type 255, fSR 25.5 25.5/25.5, rSR 25.5 25.5/25.5, fRH 255 255/255, rRH 255 255/255, "
       "fDB 255 1/255, rDB 255 1/255, fDR 255 1/255, rDR 255 1/255, fC 25.5 25.5/25.5, "
       "rC 25.5 25.5/25.5, fT  6.35/6.35, rT  6.35/6.35, fS 255 1/255, rS 255 1/255"},
      {"last row of 6 words: everything from byte 12 on is zero", &kSuspensionFields,
       RowData(24).Bytes(12, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}),
       " type 1, fSR  0.0  0.0/ 0.0, rSR  0.0  0.0/ 0.0, fRH   0   0/  0, rRH   0   0/  0, "
       "fDB  0 1/ 0, rDB  0 1/ 0, fDR  0 1/ 0, rDR  0 1/ 0, fC  0.4  0.2/ 0.3, rC  0.0  0.0/ 0.0, "
       "fT -6.40/-6.40, rT -6.40/-6.40, fS  0 1/ 0, rS  0 1/ 0",
       testing::Line{}, 12},
  };
  testing::ExpectColumns(cases);
}

// The scaled columns print the byte divided by ten, or (byte - 128) divided
// by twenty, exactly, for every byte: checked against integer arithmetic.
TEST(SuspensionColumnsTest, ScaledColumnsAreExactForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const uint8_t v = static_cast<uint8_t>(b);
    // Byte 31 is the first value of fSR, and bytes 15 and 16 are the two values of fT, so one line
    // checks both scalings.
    const std::string line = testing::RunStep(
        &kSuspensionFields, RowData(kRowSize).Byte(31, v).Byte(15, v).Byte(16, v).data());
    char tenths[32];
    std::snprintf(tenths, sizeof tenths, " fSR %2d.%d ", b / 10, b % 10);
    EXPECT_NE(line.find(tenths), std::string::npos) << b << ": " << line;
    // A twentieth is five hundredths, which keeps the sum in integers: 0 gives -640 and 255 gives
    // 635.
    const int hundredths = (b - 128) * 5;
    char twentieths[48];
    // The sign is written apart from the digits because integer division loses it near zero: for
    // 127 the hundredths are -5, and -5 / 100 is 0, yet the text must be -0.05.
    std::snprintf(twentieths, sizeof twentieths, "%s%d.%02d", hundredths < 0 ? "-" : "",
                  std::abs(hundredths) / 100, std::abs(hundredths) % 100);
    char group[128];
    // Only the first value is padded to five places; the second follows the slash directly.
    std::snprintf(group, sizeof group, " fT %5s/%s,", twentieths, twentieths);
    EXPECT_NE(line.find(group), std::string::npos) << b << ": " << line;
  }
}

}  // namespace
}  // namespace kestrin
