/*
 * Checks the text of intercooler, muffler and LSD rows, mostly through a table of raw bytes and
 * expected columns. LSD values are printed relative to a base byte, with separate bases for the
 * front and rear groups. A last test runs a whole folder with short rows, to show that reading
 * goes on into the following row and ends in zeros.
 */
#include "fields/categories/cooler_muffler_lsd.h"

#include <gtest/gtest.h>

#include "support/row_fixture.h"

namespace kestrin {
namespace {

using testing::ColumnCase;
using testing::RowData;

// The front group takes bytes 12 to 21 and the rear group bytes 22 to 31, each with its base byte
// first.
constexpr size_t kLsdRow = 32;  // 16 words hold byte 31

TEST(CoolerMufflerLsdColumnsTest, ShowEveryColumnAsTheTablesGiveIt) {
  // A nonzero LSD value is shown as value - base + 105, and a zero stays 0. In the example the
  // front base is 0x70 (112), so 12 gives 5 and 20 gives 13; the rear base 0x60 (96) turns 10 into
  // 19. Base 0x69 is 105 and leaves values unchanged, which lets a case show which byte a column
  // reads. The extremes are 1 - 255 + 105 = -149 and 255 - 0 + 105 = 360.
  const ColumnCase cases[] = {
      {"intercooler example", &kCoolerMufflerFields,
       RowData(10).Word(0, 0x1402).Word(2, 0x0009).Bytes(8, {2, 0x0B}),
       "0002 1402 0009   0.000 type 2  ofs9: B", testing::Line{20, 2}},
      {"muffler, the same columns", &kCoolerMufflerFields,
       RowData(10).Word(0, 0x1402).Word(2, 0x0009).Bytes(8, {2, 0x0B}),
       "0002 1402 0009   0.000 type 2  ofs9: B", testing::Line{21, 2}},
      {"ofs9 of 0 pads with a blank", &kCoolerMufflerFields, RowData(10), " type 0  ofs9: 0"},
      {"ofs9 of AB", &kCoolerMufflerFields, RowData(10).Bytes(8, {1, 0xAB}), " type 1  ofs9:AB"},
      {"ofs9 and type at 255", &kCoolerMufflerFields, RowData(10).Bytes(8, {255, 255}),
       " type 255  ofs9:FF"},

      {"LSD example", &kLsdFields,
       RowData(kLsdRow)
           .Word(0, 0x1604)
           .Word(2, 0x0015)
           .Int32(4, 25000)
           .Byte(8, 3)
           .Bytes(12, {0x70, 0, 12, 20, 15, 9, 30, 0, 8, 16, 0x60, 10, 0, 25, 11, 3, 21, 0, 5, 18}),
       "0004 1604 0015  25.000 type 3, 70,-> fI  0  5/13, fA  8  2/23, fD  0  1/ 9, 60,-> rI 19  "
       "0/34, rA 20/12/30, rD  0 14/27",
       testing::Line{22, 4}},
      {"LSD base FF with value 1 and base 0 with value 255", &kLsdFields,
       RowData(kLsdRow)
           .Bytes(12, {0xFF, 1, 1, 1, 1, 1, 1, 1, 1, 1})
           .Bytes(22, {0x00, 255, 255, 255, 255, 255, 255, 255, 255, 255}),
       " type 0, FF,-> fI -149 -149/-149, fA -149 -149/-149, fD -149 -149/-149, 00,-> rI 360 "
       "360/360, rA 360/360/360, rD 360 360/360"},
      {"LSD value 0 stays 0 whatever its base", &kLsdFields,
       RowData(kLsdRow).Byte(8, 255).Byte(12, 0xFF).Byte(22, 0x00),
       " type 255, FF,-> fI  0  0/ 0, fA  0  0/ 0, fD  0  0/ 0, 00,-> rI  0  0/ 0, rA  0/ 0/ 0, "
       "rD  0  0/ 0"},
      {"LSD base 69 shows the values unchanged, each from its own byte", &kLsdFields,
       RowData(kLsdRow)
           .Bytes(12, {0x69, 1, 2, 3, 4, 5, 6, 7, 8, 9})
           .Bytes(22, {0x69, 0, 99, 255, 10, 20, 30, 40, 50, 60}),
       " type 0, 69,-> fI  1  2/ 3, fA  4  5/ 6, fD  7  8/ 9, 69,-> rI  0 99/255, rA 10/20/30, "
       "rD 40 50/60"},
      {"LSD bytes 9 to 11 are shown nowhere", &kLsdFields,
       RowData(kLsdRow).Bytes(8, {1, 0xEE, 0xEE, 0xEE}).Byte(12, 0x69).Byte(22, 0x69),
       " type 1, 69,-> fI  0  0/ 0, fA  0  0/ 0, fD  0  0/ 0, 69,-> rI  0  0/ 0, rA  0/ 0/ 0, "
       "rD  0  0/ 0"},
      {"LSD row of 6 words takes its values from the next rows", &kLsdFields,
       RowData(36).Byte(8, 2).Bytes(12, {0x69, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
           .Bytes(24, {0x68, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}),
       " type 2, 69,-> fI  1  2/ 3, fA  4  5/ 6, fD  7  8/ 9, 0A,-> rI 106 199/107, "
       "rA 108/109/110, rD 111 112/113"},
      {"LSD last row of 6 words: zeros behind the data", &kLsdFields,
       RowData(24).Bytes(12, {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}),
       " type 5, 00,-> fI  0  0/ 0, fA  0  0/ 0, fD  0  0/ 0, 00,-> rI  0  0/ 0, rA  0/ 0/ 0, "
       "rD  0  0/ 0",
       testing::Line{}, 12},
  };
  testing::ExpectColumns(cases);
}

// With the default row length of 6 words the LSD columns of a row reach into
// the next row, and those of the last row read zeros behind the data.
TEST(CoolerMufflerLsdColumnsTest, ShortLsdRowsReadOnIntoTheNextRowThenZeros) {
  testing::ConstructFolder folder;
  // Lengths count words, so a row is 12 bytes long and the LSD groups lie wholly behind it.
  folder.lengths[22] = 6;
  folder.AddRow(22, RowData(12).Word(0, 0x1600).Byte(8, 1).data());
  // For row 0 these bytes are its bytes 12 to 23: front base 0x69, values 1 to 9, rear base 0x69
  // and the first rear value 11. For row 1 they are its own leading bytes.
  folder.AddRow(22, RowData::Hex("69 01 02 03 04 05 06 07 08 09 69 0B").data());
  const Status status = folder.Run();
  // A failed run stops here with its message, before the lines are compared.
  ASSERT_TRUE(status.ok()) << status.message();
  // Row 1 shows the same bytes in other roles: 04 05 06 07 is the int32 0x07060504, or 117835012,
  // printed as 117835.012, and the 08 at byte 8 is its type.
  const std::vector<std::string> expected = {
      "0000 1600 0000   0.000 type 1, 69,-> fI  1  2/ 3, fA  4  5/ 6, fD  7  8/ 9, 69,-> rI 11  0/ 0, "
      "rA  0/ 0/ 0, rD  0  0/ 0",
      "0001 0169 0302 117835.012 type 8, 00,-> fI  0  0/ 0, fA  0  0/ 0, fD  0  0/ 0, 00,-> rI  0  0/ 0, "
      "rA  0/ 0/ 0, rD  0  0/ 0",
  };
  EXPECT_EQ(folder.Lines(22), expected);
}

}  // namespace
}  // namespace kestrin
