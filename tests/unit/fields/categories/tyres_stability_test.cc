/*
 * Checks the columns of front tyre, rear tyre and stability aid rows against a table of raw bytes
 * and expected text. The type prints in decimal with at least two digits, link and ftmt in
 * hexadecimal. ASC and TCS rows go through the same field list under different table numbers.
 */
#include "fields/categories/tyres_stability.h"

#include <gtest/gtest.h>

#include "support/row_fixture.h"

namespace kestrin {
namespace {

using testing::ColumnCase;
using testing::RowData;

TEST(TyresStabilityColumnsTest, ShowEveryColumnAsTheTablesGiveIt) {
  // Rear tyre rows have no int32 value at byte 4, so their type, link and ftmt lie at bytes 4, 6
  // and 8 instead of 8, 10 and 12. In a front tyre row of 6 words ftmt falls just behind the row
  // and comes from the next one. In the last case the row starts at byte 12: type and link are
  // data bytes 20 and 22, and ftmt would be byte 24, past the end, so it reads 00. The 0x77 there
  // is the row's own byte 0 and must not appear as ftmt.
  const ColumnCase cases[] = {
      {"front tyre example", &kFrontTyreFields,
       RowData(14).Word(0, 0x1706).Word(2, 0x0004).Int32(4, 12500).Byte(8, 3).Byte(10, 0x2A).Byte(12, 5),
       "0006 1706 0004  12.500 type 03  link 2A  ftmt 05", testing::Line{23, 6}},
      {"rear tyre example", &kRearTyreFields,
       RowData(10).Word(0, 0x1806).Word(2, 0x0004).Byte(4, 3).Byte(6, 0x2B).Byte(8, 5),
       "0006 1806 0004 type 03  link 2B  ftmt 05", testing::Line{24, 6}},
      {"ASC example", &kStabilityAidFields,
       RowData(10).Word(0, 0x1C01).Word(2, 0x0002).Int32(4, 5000).Byte(8, 1),
       "0001 1C01 0002   5.000 type 01", testing::Line{28, 1}},
      {"TCS, the same columns", &kStabilityAidFields,
       RowData(10).Word(0, 0x1C01).Word(2, 0x0002).Int32(4, 5000).Byte(8, 1),
       "0001 1C01 0002   5.000 type 01", testing::Line{29, 1}},

      {"front tyre fields lie at 8, 10, 12", &kFrontTyreFields,
       RowData::Hex("00 00 00 00 07 00 0A 00 07 00 0A 00 0B 00"), " type 07  link 0A  ftmt 0B"},
      {"rear tyre fields lie four bytes earlier", &kRearTyreFields,
       RowData::Hex("00 00 00 00 07 00 0A 00 0B 00 0C 00 0D 00"), " type 07  link 0A  ftmt 0B"},
      {"front tyre zeros", &kFrontTyreFields, RowData(14), " type 00  link 00  ftmt 00"},
      {"front tyre type of three digits", &kFrontTyreFields, RowData(14).Byte(8, 123),
       " type 123  link 00  ftmt 00"},
      {"front tyre at 255", &kFrontTyreFields, RowData(14).Byte(8, 255).Byte(10, 255).Byte(12, 255),
       " type 255  link FF  ftmt FF"},
      {"rear tyre at 255", &kRearTyreFields, RowData(10).Byte(4, 255).Byte(6, 255).Byte(8, 255),
       " type 255  link FF  ftmt FF"},
      {"stability aid zeros", &kStabilityAidFields, RowData(10), " type 00"},
      {"stability aid at 255", &kStabilityAidFields, RowData(10).Byte(8, 255), " type 255"},
      {"front tyre row of 6 words: ftmt from the next row", &kFrontTyreFields,
       RowData(24).Byte(8, 1).Byte(10, 0x0A).Byte(12, 0x77),
       " type 01  link 0A  ftmt 77"},
      {"front tyre last row of 6 words: ftmt zero behind the data", &kFrontTyreFields,
       RowData(24).Byte(12, 0x77).Byte(20, 2).Byte(22, 0x0B),
       " type 02  link 0B  ftmt 00", testing::Line{}, 12},
  };
  testing::ExpectColumns(cases);
}

}  // namespace
}  // namespace kestrin
