#include "platform/block_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

// Pieces of every size from none to far beyond a block, written by pointer
// and appended, in an order that makes the block fill at odd places.
std::string WritePieces(BlockWriter* out) {
  std::string expected;
  for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{4096}, size_t{5000}, size_t{1} << 20, (size_t{1} << 20) + 3,
                   size_t{3} << 20, size_t{2}}) {
    for (int k = 0; k < 3; ++k) {
      const std::string piece(n, static_cast<char>('a' + (expected.size() % 26)));
      if (k == 1) {
        out->Append(piece);
      } else {
        // Asked for more room than is used, as the rows do.
        char* p = out->Room(n + 16);
        if (n > 0) std::memcpy(p, piece.data(), n);
        out->Advance(p + n);
      }
      expected += piece;
    }
  }
  return expected;
}

TEST(BlockWriterTest, EveryByteReachesAFileOrAString) {
  TempDir dir;
  OutputFile file;
  ASSERT_TRUE(file.Create(dir / "f"));
  std::string expected;
  {
    BlockWriter out(&file);
    expected = WritePieces(&out);
    EXPECT_TRUE(out.ok());
    EXPECT_TRUE(out.Finish());
  }
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadFile(dir / "f"), expected);

  std::string text = "kept ";
  BlockWriter out(&text);
  expected = "kept " + WritePieces(&out);
  EXPECT_TRUE(out.Finish());
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(out.Finish()) << "nothing more to hand on";
  EXPECT_EQ(text, expected);
}

TEST(BlockWriterTest, AGrowingTextTakesEveryByteInPlaceAndIsReused) {
  GrowingText text;
  {
    BlockWriter out(&text);
    EXPECT_EQ(out.held(), 0u);
    const std::string expected = WritePieces(&out);
    EXPECT_EQ(out.held(), expected.size()) << "the whole text so far";
    EXPECT_TRUE(out.Finish());
    EXPECT_EQ(text.view(), expected);
    EXPECT_TRUE(out.Finish()) << "handed back already";
    EXPECT_EQ(text.view(), expected);
  }
  const size_t capacity = text.capacity;
  const char* bytes = text.bytes.get();
  {
    // Written after what it holds, in the same bytes while they suffice.
    text.size = 3;
    BlockWriter out(&text);
    out.Append("tail");
    EXPECT_TRUE(out.Finish());
    EXPECT_EQ(text.view(), "abctail");
    EXPECT_EQ(text.capacity, capacity);
    EXPECT_EQ(text.bytes.get(), bytes);
  }
  {
    GrowingText empty;
    BlockWriter out(&empty);
    EXPECT_TRUE(out.Finish());
    EXPECT_EQ(empty.size, 0u);
  }
}

TEST(BlockWriterTest, ARefusedBlockTurnsItFalseForGood) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    OutputFile file;  // a small text fails when it is handed on at the end
    ASSERT_TRUE(file.Create("/dev/full"));
    BlockWriter out(&file);
    out.Append("line\r\n");
    EXPECT_TRUE(out.ok()) << "still in the block";
    EXPECT_TRUE(out.Finish()) << "still in the file's buffer";
    EXPECT_FALSE(file.Close());
  }
  {
    OutputFile file;  // full blocks go to the file during the writes
    ASSERT_TRUE(file.Create("/dev/full"));
    BlockWriter out(&file);
    int rows = 0;
    for (; rows < 1000000 && out.ok(); ++rows) out.Append("a line of a listing\r\n");
    EXPECT_FALSE(out.ok());
    EXPECT_LT(rows, 1000000);
    out.Append("more");
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.Finish());
    EXPECT_FALSE(file.Close());
  }
}

}  // namespace
}  // namespace kestrin
