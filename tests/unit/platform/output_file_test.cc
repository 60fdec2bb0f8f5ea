#include "platform/output_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

TEST(OutputFileTest, CreateReplacesAndWritesEverything) {
  TempDir dir;
  testing::WriteFile(dir / "f", std::string("a much longer old content"));
  OutputFile file;
  ASSERT_TRUE(file.Create(dir / "f"));
  std::string big(3 << 20, 'b');
  EXPECT_TRUE(file.Write("head"));
  EXPECT_TRUE(file.Write(big));
  EXPECT_TRUE(file.Write("tail"));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadFile(dir / "f"), "head" + big + "tail");
  EXPECT_FALSE(file.Close()) << "nothing open";
}

TEST(OutputFileTest, CreateFailsOnAFolderOrAMissingFolder) {
  TempDir dir;
  fs::create_directories(dir / "folder");
  OutputFile file;
  EXPECT_FALSE(file.Create(dir / "folder"));
  EXPECT_FALSE(file.Create(dir / "missing/f"));
  EXPECT_FALSE(file.Write("x"));
}

TEST(OutputFileTest, AFullDiskIsReportedNeverSwallowed) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    OutputFile file;  // a small write fails when the buffer is handed on
    ASSERT_TRUE(file.Create("/dev/full"));
    EXPECT_TRUE(file.Write("line\r\n"));
    EXPECT_FALSE(file.Close());
  }
  {
    OutputFile file;
    ASSERT_TRUE(file.Create("/dev/full"));
    EXPECT_TRUE(file.Write("line\r\n"));
    EXPECT_FALSE(file.Flush());
    EXPECT_FALSE(file.Write("more")) << "a failed file takes no more";
    EXPECT_FALSE(file.Close());
  }
  {
    OutputFile file;  // a write bigger than the buffer fails at once
    ASSERT_TRUE(file.Create("/dev/full"));
    EXPECT_FALSE(file.Write(std::string(3 << 20, 'x')));
    EXPECT_FALSE(file.Close());
  }
  {
    OutputFile file;  // the buffer fills up and is handed on during the writes
    ASSERT_TRUE(file.Create("/dev/full"));
    bool ok = true;
    for (int i = 0; i < 100000 && ok; ++i) ok = file.Write("a line of a listing\r\n");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(file.Close());
  }
  {
    OutputFile file;  // likewise for texts made in the buffer itself
    ASSERT_TRUE(file.Create("/dev/full"));
    int lines = 0;
    for (; lines < 100000 && file.ok(); ++lines) {
      char* room = file.Room(20);
      ASSERT_NE(room, nullptr) << "room is given after a failure too";
      std::memset(room, 'x', 20);
      file.Advance(room + 20);
    }
    EXPECT_FALSE(file.ok());
    EXPECT_LT(lines, 100000) << "the failure shows as soon as the buffer is handed on";
    EXPECT_FALSE(file.Write("x"));
    EXPECT_FALSE(file.Close());
  }
  {
    OutputFile file;  // a failure at the last hand-over shows at Close
    ASSERT_TRUE(file.Create("/dev/full"));
    char* room = file.Room(5);
    std::memcpy(room, "text\n", 5);
    file.Advance(room + 5);
    EXPECT_TRUE(file.ok());
    EXPECT_FALSE(file.Close());
  }
}

TEST(OutputFileTest, TextsMadeInTheBufferKeepTheirOrderWithWrites) {
  TempDir dir;
  OutputFile file;
  ASSERT_TRUE(file.Create(dir / "f"));
  std::string expected;
  // Room of various sizes, filled only in part, between writes small and
  // large: enough to fill the buffer several times and to cross its end.
  for (int i = 0; i < 3000; ++i) {
    const size_t want = 1 + (static_cast<size_t>(i) * 7919) % 3000;
    char* room = file.Room(want);
    ASSERT_NE(room, nullptr) << i;
    const size_t used = want / 2 + 1;
    for (size_t k = 0; k < want; ++k) room[k] = static_cast<char>('a' + (i + static_cast<int>(k)) % 26);
    expected.append(room, used);
    file.Advance(room + used);
    if (i % 100 == 0) {
      const std::string big(300000, static_cast<char>('0' + i % 10));
      ASSERT_TRUE(file.Write(big));
      expected += big;
    } else if (i % 7 == 0) {
      ASSERT_TRUE(file.Write("|"));
      expected += "|";
    }
  }
  // Room for more than the buffer holds: the buffer grows for it, and the
  // text keeps its place behind what came before.
  for (const size_t want : {size_t{1} << 20, size_t{3} << 20}) {
    char* room = file.Room(want);
    ASSERT_NE(room, nullptr) << want;
    std::memset(room, 'L', want);
    file.Advance(room + want);
    expected.append(want, 'L');
    ASSERT_TRUE(file.Write("|"));
    expected += "|";
  }
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadFile(dir / "f"), expected);
}

}  // namespace
}  // namespace kestrin
