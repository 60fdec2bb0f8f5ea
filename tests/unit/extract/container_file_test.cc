// A container opened for its pieces: the header and table are read at once
// and checked with the split action's messages; the pieces are read at
// their offsets, and a file that comes short fails the read that reaches
// past its new end.
#include "extract/container_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "support/memory_input_files.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::B;
using testing::Bytes;
using testing::Entry;
using testing::GtdtlHead;
using testing::MemoryInputFiles;
using testing::TempDir;

Bytes Held(const ByteBuffer& buffer) { return Bytes(buffer.data(), buffer.data() + buffer.size()); }

TEST(ContainerFileTest, OpeningReadsAndChecksTheHead) {
  TempDir dir;
  const std::string path = dir / "c.dat";
  // Two pieces behind the table, the second one running past the end.
  Bytes file = GtdtlHead(4, {{24, 3}, {27, 9}});
  for (uint8_t b : {1, 2, 3, 4, 5}) file.push_back(b);
  const struct Case {
    const char* name;
    Bytes bytes;
    size_t readable;
    const char* message;  // of Open, "" when it opens
    int count;
  } cases[] = {
      {"a container", file, SIZE_MAX, "", 2},
      {"no more than the header's first six bytes", B({'G', 'T', 'D', 'T', 'l', 0}), SIZE_MAX, "", 0},
      {"another type", B({'G', 'T', 'D', 'T', 'L', 0, 4, 0}), SIZE_MAX, " - Unknown File Type", 0},
      {"empty", Bytes(), SIZE_MAX, " - Unknown File Type", 0},
      {"its table comes short", file, 20, " - File Read Error", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryInputFiles files;
    files.Add(path, c.bytes, c.readable);
    ContainerFile container;
    const Status status = container.Open(path);
    if (*c.message == '\0') {
      ASSERT_TRUE(status.ok()) << status.message();
    } else {
      EXPECT_EQ(status.message(), path + c.message);
    }
    EXPECT_EQ(container.count(), c.count);
  }

  ContainerFile container;
  EXPECT_EQ(container.Open(dir / "missing.dat").message(), dir / "missing.dat - File Open Error");
}

TEST(ContainerFileTest, PiecesAreReadAtTheirOffsets) {
  TempDir dir;
  const std::string path = dir / "c.dat";
  Bytes file = GtdtlHead(6, {{32, 3}, {35, 2}, {33, 40}});
  for (uint8_t b : {1, 2, 3, 4, 5}) file.push_back(b);
  MemoryInputFiles files;
  files.Add(path, file, file.size() - 1);  // the last byte comes short
  ContainerFile container;
  ASSERT_TRUE(container.Open(path).ok());
  ASSERT_EQ(container.count(), 3);

  Piece piece;
  ByteBuffer bytes;
  ASSERT_TRUE(container.Piece(1, &piece).ok());
  ASSERT_TRUE(container.Read(piece.offset, piece.length, &bytes).ok());
  EXPECT_EQ(Held(bytes), B({1, 2, 3}));
  // The same buffer again, for a shorter piece.
  ASSERT_TRUE(container.Piece(2, &piece).ok());
  EXPECT_EQ(container.Read(piece.offset, piece.length, &bytes).message(), path + " - File Read Error");
  EXPECT_EQ(container.Piece(3, &piece).message(),
            path + " - piece 3 (offset 33, length 40) runs past the end of the file");
  EXPECT_EQ(container.Piece(4, &piece).message(), path + " - the table entry of piece 4 lies past the end of the file");
}

}  // namespace
}  // namespace kestrin
