/*
 * Pins down what a reader gives at the edges of its bytes, how range checks treat sums too large
 * for their type, and how a path splits into folder and name. The reader cases use small arrays,
 * so each expected value can be worked out by hand. The path cases share no state with them and
 * compare plain strings.
 */
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/paths.h"

namespace kestrin {
namespace {

TEST(ByteReaderTest, LittleEndianValuesAndZerosPastTheEnd) {
  const uint8_t bytes[] = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56};
  const ByteReader reader(bytes, sizeof bytes);
  EXPECT_EQ(reader.U16(0), 0x1234);
  EXPECT_EQ(reader.I16(2), -2);
  // Bytes FE FF 78 56, lowest first, make 0x5678FFFE.
  EXPECT_EQ(reader.U32(2), 0x5678FFFEu);
  EXPECT_EQ(reader.U16(5), 0x0056) << "the byte past the end reads as zero";
  EXPECT_EQ(reader.U32(6), 0u);
  EXPECT_EQ(reader.U8(SIZE_MAX), 0);
  EXPECT_EQ(reader.From(4).U16(0), 0x5678);
  EXPECT_EQ(reader.From(6).size(), 0u);
  EXPECT_EQ(reader.From(100).size(), 0u);
}

TEST(ByteReaderTest, HasNeverWrapsAround) {
  const uint8_t bytes[16] = {};
  const ByteReader reader(bytes, sizeof bytes);
  EXPECT_TRUE(reader.Has(0, 16));
  EXPECT_TRUE(reader.Has(16, 0));
  EXPECT_TRUE(reader.Has(10, 6));
  EXPECT_FALSE(reader.Has(10, 7));
  EXPECT_FALSE(reader.Has(17, 0));
  // Added plainly, 8 + (SIZE_MAX - 4) wraps to 3, which would seem to fit in 16 bytes.
  EXPECT_FALSE(reader.Has(8, SIZE_MAX - 4));
  EXPECT_FALSE(reader.Has(SIZE_MAX, 2));
  EXPECT_FALSE(reader.Has(0xFFFFFFF0u, 0x20));
  uint64_t sum = 0;
  EXPECT_FALSE(CheckedAdd(UINT64_MAX - 1, 2, &sum));
  EXPECT_TRUE(CheckedAdd(0xFFFFFFF0u, 0x20, &sum));
  EXPECT_EQ(sum, 0x100000010u);
}

TEST(PathsTest, FolderAndNameOfAPath) {
  EXPECT_EQ(ExtractFilePath("/data/game/cars.dat"), "/data/game/");
  EXPECT_EQ(ExtractFileName("/data/game/cars.dat"), "cars.dat");
  EXPECT_EQ(ExtractFilePath("cars.dat"), "");
  EXPECT_EQ(ExtractFileName("cars.dat"), "cars.dat");
  EXPECT_EQ(ExtractFilePath("/cars.dat"), "/");
  EXPECT_EQ(ExtractFileName("folder/"), "");
  // An empty folder stays empty, since a separator alone would name the root.
  EXPECT_EQ(WithTrailingSeparator(""), "");
  EXPECT_EQ(WithTrailingSeparator("out"), std::string("out") + kPathSeparator);
  EXPECT_EQ(WithTrailingSeparator(std::string("out") + kPathSeparator), std::string("out") + kPathSeparator);
  EXPECT_NE(ProgramFileName(), "");
}

}  // namespace
}  // namespace kestrin
