/*
 * Follows an OutputFile from Create through Write to Close, checking that content arrives whole
 * and in order and that errors surface. Writes are buffered, so a failure may show only at a later
 * Write, Flush or Close.
 */
#include "platform/output_file.h"

#include <gtest/gtest.h>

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
  // The small head is still buffered when the 3 MiB block comes, so it must reach the file first
  // to keep the order.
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
  // Linux's /dev/full opens normally but fails each write with a no-space error.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    OutputFile file;  // a small write fails when the buffer is handed on
    ASSERT_TRUE(file.Create("/dev/full"));
    // True here means only that the bytes were buffered; callers must check Close to learn whether
    // they were written.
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
    // At 21 bytes a line the loop offers at most 2.1 million bytes, which must exceed the buffer
    // for a write to fail.
    for (int i = 0; i < 100000 && ok; ++i) ok = file.Write("a line of a listing\r\n");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(file.Close());
  }
}

}  // namespace
}  // namespace kestrin
