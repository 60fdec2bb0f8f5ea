/*
 * Pins the order of the split table and the 16-byte record made from a row. ForRow picks the row's
 * values through a reader and Encode lays them out, so the tests cover both the byte order and
 * reads beyond the data.
 */
#include "fields/part_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "fields/split_table.h"

namespace kestrin {
namespace {

TEST(SplitTableTest, ListsTheSplitsInProcessingOrder) {
  std::vector<int> numbers;
  for (size_t i = 0; i < kSplitCount; ++i) numbers.push_back(kSplitTable[i].number);
  const std::vector<int> expected = {1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                     15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 31};
  EXPECT_EQ(numbers, expected);
  for (int skipped : {0, 3, 25, 26, 27, 30, 32, 99}) EXPECT_EQ(FindSplit(skipped), nullptr) << skipped;
  ASSERT_NE(FindSplit(7), nullptr);
  EXPECT_STREQ(FindSplit(7)->text_file_name, "_engine.txt");
}

TEST(PartRecordTest, EncodesEightLittleEndianFieldsWithBytesZeroExtended) {
  std::vector<uint8_t> row(64, 0);
  row[0] = 0x23;
  row[1] = 0x01;  // word 0 = 0123
  row[2] = 0x67;
  row[3] = 0x45;  // word 1 = 4567
  row[8] = 0xFE;  // byte 8
  row[9] = 0xAB;
  row[10] = 0x34;
  row[11] = 0x12;  // word at 10 = 1234
  ByteReader reader(row.data(), row.size());
  PartRecord record =
      PartRecord::ForRow(0x12345, reader, {ByteAt(8), WordAt(10), WordAt(8), kNoValue});
  // Row number 0x12345 keeps its low 16 bits, 45 23. Words 0 and 1 follow, then the four values:
  // byte 8 widens to FE 00, while the word at the same offset gives FE AB.
  const std::array<uint8_t, 16> expected = {0x45, 0x23, 0x23, 0x01, 0x67, 0x45, 0xFE, 0x00,
                                            0x34, 0x12, 0xFE, 0xAB, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(record.Encode(), expected);
}

TEST(PartRecordTest, FieldsPastTheDataReadAsZero) {
  const uint8_t row[] = {0x01, 0x00, 0x02};
  // The word at 2 has only its low byte in the data, so the absent high byte counts as zero.
  // kNoValue still gives 0xFFFF.
  PartRecord record = PartRecord::ForRow(0, ByteReader(row, sizeof row), {WordAt(2), ByteAt(58), kNoValue, kNoValue});
  EXPECT_EQ(record.word1, 0x0002);
  EXPECT_EQ(record.values[0], 0x0002);
  EXPECT_EQ(record.values[1], 0x0000);
  EXPECT_EQ(record.values[2], 0xFFFF);
}

}  // namespace
}  // namespace kestrin
