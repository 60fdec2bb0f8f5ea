// The row dump against a plain reference built with printf, over piece
// shapes that meet every edge of the dump's chunked writing: lines shorter
// and far longer than a chunk, chunks that fill up in the middle of a line
// and right before its CR LF, and pieces of odd length whose last word takes
// the byte behind the piece.
#include "extract/row_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::Bytes;
using testing::ReadFile;
using testing::TempDir;

// The dump as its definition reads: one line per row of up to row_length
// words ("%02X%02X", one blank between), CR LF after each; the last word of
// an odd-length piece is its last byte and the byte behind it.
std::string ReferenceDump(const Bytes& file, uint32_t offset, uint32_t length, int32_t row_length) {
  const uint32_t per_line = row_length < 1 ? 1 : static_cast<uint32_t>(row_length);
  auto byte_at = [&](size_t i) -> unsigned { return i < file.size() ? file[i] : 0; };
  std::string text;
  char word[8];
  uint32_t in_line = 0;
  for (uint32_t p = 0; p < length; p += 2) {
    if (in_line > 0) text += ' ';
    std::snprintf(word, sizeof word, "%02X%02X", byte_at(offset + p), byte_at(offset + p + 1));
    text += word;
    if (++in_line == per_line || p + 2 >= length) {
      text += "\r\n";
      in_line = 0;
    }
  }
  return text;
}

std::string Dump(const TempDir& dir, const Bytes& file, uint32_t offset, uint32_t length, int32_t row_length) {
  const std::string path = dir / "dump.txt";
  OutputFile out;
  EXPECT_TRUE(out.Create(path));
  EXPECT_TRUE(WriteRowDump(ByteReader(file.data(), file.size()), Piece{offset, length}, row_length, &out));
  EXPECT_TRUE(out.Close());
  return ReadFile(path);
}

TEST(RowDumpReferenceTest, MatchesThePlainDumpForEveryShape) {
  TempDir dir;
  // 300 000 bytes of varied content, every byte value many times over.
  Bytes file(300000);
  uint32_t state = 12345;
  for (uint8_t& b : file) {
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  struct Case {
    uint32_t offset, length;
    int32_t row_length;
  };
  // A chunk holds 13107 words of five characters: row lengths around it
  // and lines that end right at a chunk's end are the places to look at.
  const Case cases[] = {
      {0, 0, 6},         {0, 1, 6},           {0, 2, 6},           {0, 24, 6},        {0, 25, 6},
      {0, 26, 6},        {3, 24, 1},          {3, 25, 0},          {3, 25, -7},       {5, 100, 159},
      {5, 100, 160},     {0, 131070, 13107},  {0, 131072, 13107},  {0, 131074, 13106}, {0, 131073, 13108},
      {1, 262143, 13107}, {7, 200001, 100000}, {0, 300000, 1 << 30}, {299990, 10, 3},  {299991, 9, 4},
      {11, 299989, 6},   {0, 300000, 28},     {2, 299998, 38},
  };
  for (const Case& c : cases) {
    const std::string want = ReferenceDump(file, c.offset, c.length, c.row_length);
    const std::string got = Dump(dir, file, c.offset, c.length, c.row_length);
    ASSERT_EQ(got.size(), want.size()) << "offset " << c.offset << " length " << c.length << " row " << c.row_length;
    EXPECT_TRUE(got == want) << "offset " << c.offset << " length " << c.length << " row " << c.row_length;
  }
}

}  // namespace
}  // namespace kestrin
