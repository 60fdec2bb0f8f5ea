/*
 * Checks the printed columns of drivetrain, flywheel, clutch, propeller shaft and gearbox rows.
 * One table holds the cases, and a shared helper compares each row's text with the expected
 * string. Besides plain examples it covers zeros, top values and rows shorter than the bytes their
 * columns read. Such a row takes the rest from the row behind it, or zeros at the end of the data.
 */
#include "fields/categories/drivetrain.h"

#include <gtest/gtest.h>

#include "support/row_fixture.h"

namespace kestrin {
namespace {

using testing::ColumnCase;
using testing::RowData;

TEST(DrivetrainColumnsTest, ShowEveryColumnAsTheTablesGiveIt) {
  // The drivetrain column prints bytes 5 to 15 as one run of hexadecimal, eleven bytes or 22
  // digits, and leaves out byte 4. With a final 12 the row starts at byte 12, so the run begins at
  // data byte 17: seven bytes, 66 to CC, are left and four zero bytes fill it up. The clutch shows
  // bytes 9 to 12 as percentages and byte 13 in hexadecimal; its last short row has 40, 50 and 60
  // in the data and gets 0 for the fourth. The clutch example's -1250 shows that the value column
  // is signed.
  const ColumnCase cases[] = {
      {"drivetrain example", &kDrivetrainFields,
       RowData::Hex("02 0E 11 00 07 3C 01 02 A0 00 FF 10 00 00 7F 80"),
       "0002 0E02 0011  ofs5: 3C0102A000FF1000007F80", testing::Line{14, 2}},
      {"drivetrain zeros: twenty-two digits after the label", &kDrivetrainFields, RowData(16),
       "  ofs5: 0000000000000000000000"},
      {"drivetrain bytes in order, byte 4 nowhere", &kDrivetrainFields,
       RowData::Hex("00 00 00 00 EE 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"),
       "  ofs5: 05060708090A0B0C0D0E0F"},
      {"drivetrain row of 6 words reads the next row", &kDrivetrainFields,
       RowData::Hex("00 00 00 00 00 01 02 03 04 05 06 07 A8 A9 AA AB AC AD"),
       "  ofs5: 01020304050607A8A9AAAB"},
      {"drivetrain last row of 6 words: zeros behind the data", &kDrivetrainFields,
       RowData::Hex("00 00 00 00 00 00 00 00 00 00 00 00 11 22 33 44 55 66 77 88 99 AA BB CC"),
       "  ofs5: 66778899AABBCC00000000",
       testing::Line{}, 12},

      {"flywheel example", &kFlywheelFields,
       RowData(12).Word(0, 0x0F01).Word(2, 0x0011).Int32(4, 8500).Bytes(8, {1, 80, 5, 100}),
       "0001 0F01 0011   8.500 type 1  ofs9: 80%  ofs0A:  5%  ofs0B:100%", testing::Line{15, 1}},
      {"flywheel zeros", &kFlywheelFields, RowData(12), " type 0  ofs9:  0%  ofs0A:  0%  ofs0B:  0%"},
      {"flywheel at 255", &kFlywheelFields, RowData(12).Bytes(8, {255, 255, 255, 255}),
       " type 255  ofs9:255%  ofs0A:255%  ofs0B:255%"},
      {"flywheel row of 5 words takes bytes 10 and 11 from the next row", &kFlywheelFields,
       RowData(20).Bytes(8, {4, 50, 60, 70}),
       " type 4  ofs9: 50%  ofs0A: 60%  ofs0B: 70%"},

      {"clutch example", &kClutchFields,
       RowData(14).Word(0, 0x1000).Word(2, 0x0002).Int32(4, -1250).Bytes(8, {2, 110, 95, 100, 7, 0x1A}),
       "0000 1000 0002  -1.250 type 2  ofs9:110%  95% 100%   7%  ofs0D: 1A", testing::Line{16, 0}},
      {"clutch zeros", &kClutchFields, RowData(14), " type 0  ofs9:  0%   0%   0%   0%  ofs0D: 00"},
      {"clutch at 255", &kClutchFields, RowData(14).Bytes(8, {255, 255, 255, 255, 255, 255}),
       " type 255  ofs9:255% 255% 255% 255%  ofs0D: FF"},
      {"clutch ofs0D keeps its leading zero", &kClutchFields, RowData(14).Byte(13, 7),
       " type 0  ofs9:  0%   0%   0%   0%  ofs0D: 07"},
      {"clutch last row of 6 words: zeros behind the data", &kClutchFields,
       RowData(24).Bytes(20, {3, 40, 50, 60}),
       " type 3  ofs9: 40%  50%  60%   0%  ofs0D: 00", testing::Line{}, 12},

      {"propeller shaft example: the value column ends the line", nullptr,
       RowData(10).Word(0, 0x1105).Word(2, 0x0003).Int32(4, 20000).Byte(8, 1), "0005 1105 0003  20.000",
       testing::Line{17, 5}},

      {"gearbox example", &kGearboxFields,
       RowData(10).Word(0, 0x1203).Word(2, 0x0056).Int32(4, 123456).Bytes(8, {2, 5}),
       "0003 1203 0056 123.456 type 2 5 gears", testing::Line{18, 3}},
      {"gearbox of six gears", &kGearboxFields, RowData(10).Bytes(8, {1, 6}), " type 1 6 gears"},
      {"gearbox of no gears", &kGearboxFields, RowData(10), " type 0 0 gears"},
      {"gearbox at 255", &kGearboxFields, RowData(10).Bytes(8, {255, 255}), " type 255 255 gears"},
  };
  testing::ExpectColumns(cases);
}

}  // namespace
}  // namespace kestrin
