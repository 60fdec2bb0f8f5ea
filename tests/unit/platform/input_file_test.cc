// Reading files whole and at offsets: the bytes are the file's, failures
// come with the messages of the read that failed, and a file that comes
// short after its size was taken fails the read instead of showing bytes
// it no longer has.
#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixtures.h"
#include "support/memory_input_files.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::MemoryInputFiles;
using testing::TempDir;

Bytes Pattern(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
  return bytes;
}

Bytes Held(const ByteBuffer& buffer) { return Bytes(buffer.data(), buffer.data() + buffer.size()); }

// A file's bytes read whole are the file's: of one byte, of a page and one,
// of several megabytes; an empty file reads as no bytes.
TEST(InputFileTest, AWholeReadGivesTheFilesBytes) {
  TempDir dir;
  ByteBuffer buffer;
  for (size_t size : {size_t{0}, size_t{1}, size_t{4097}, size_t{5} << 20}) {
    const Bytes bytes = Pattern(size);
    testing::WriteFile(dir / "f", bytes);
    ASSERT_EQ(ReadWholeFile(dir / "f", &buffer), ReadResult::kOk) << size;
    EXPECT_EQ(Held(buffer), bytes) << size;
    EXPECT_EQ(buffer.data()[size], 0) << "the tail behind the bytes is zero";
  }
}

TEST(InputFileTest, FailuresAndTheirMessages) {
  TempDir dir;
  fs::create_directories(dir / "folder");
  struct Case {
    std::string path;
    ReadResult result;
    const char* ending;
  };
  std::vector<Case> cases = {
      {dir / "missing", ReadResult::kOpenFailed, " - File Open Error"},
      {dir / "folder", ReadResult::kOpenFailed, " - File Open Error"},
  };
#ifndef _WIN32
  // A named pipe has no size; opening it must not wait for a writer.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  cases.push_back({dir / "pipe", ReadResult::kSeekFailed, " - File Seek Error"});
#endif
  for (const Case& c : cases) {
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(3));
    EXPECT_EQ(ReadWholeFile(c.path, &buffer), c.result) << c.path;
    EXPECT_TRUE(buffer.empty()) << c.path << ": the old content is let go";
    EXPECT_EQ(LoadWholeFile(c.path, &buffer).message(), c.path + c.ending);
    InputFile file;
    EXPECT_EQ(file.Open(c.path), c.result) << c.path;
    EXPECT_EQ(file.size(), 0u);
  }
  EXPECT_EQ(ReadFailureStatus(ReadResult::kReadFailed, "x").message(), "x - File Read Error");
}

TEST(InputFileTest, ReadsAtOffsetsStayInsideTheSizeTakenAtOpening) {
  TempDir dir;
  const Bytes bytes = Pattern(1000);
  testing::WriteFile(dir / "f", bytes);
  InputFile file;
  ASSERT_EQ(file.Open(dir / "f"), ReadResult::kOk);
  ASSERT_EQ(file.size(), 1000u);
  struct Request {
    size_t at, n;
    bool ok;
  };
  // Forward, back, the very end, nothing at the end, and past it.
  const Request requests[] = {{0, 10, true},     {500, 100, true}, {20, 5, true},      {990, 10, true},
                              {1000, 0, true},   {0, 1000, true},  {995, 10, false},   {1001, 0, false},
                              {SIZE_MAX, 2, false}};
  for (const Request& q : requests) {
    Bytes got(q.n);
    EXPECT_EQ(file.ReadAt(q.at, q.n, got.data()), q.ok) << q.at << "+" << q.n;
    if (q.ok) {
      EXPECT_EQ(got, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(q.at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(q.at + q.n)))
          << q.at;
    }
  }
  // The size stays the one taken at opening, and a read of the bytes the
  // file lost fails; the bytes still there read as before.
  fs::resize_file(dir / "f", 500);
  EXPECT_EQ(file.size(), 1000u);
  Bytes got(20);
  EXPECT_FALSE(file.ReadAt(490, 20, got.data()));
  ASSERT_TRUE(file.ReadAt(100, 20, got.data()));
  EXPECT_EQ(got[0], bytes[100]);
  file.Close();
  EXPECT_FALSE(file.ReadAt(0, 1, got.data())) << "closed";
}

// The double takes the system's place while it lives: its files read from
// memory, others from the system; a shortened file fails every way of
// reading it as the system's files do.
TEST(InputFileTest, TheInMemoryDoubleComesShortAsAShortenedFileDoes) {
  TempDir dir;
  testing::WriteFile(dir / "disk", Pattern(300));
  ByteBuffer buffer;
  {
    MemoryInputFiles files;
    files.Add(dir / "memory", Pattern(64));
    ASSERT_TRUE(files.Shorten(dir / "disk", 100));
    EXPECT_EQ(&CurrentInputFiles(), &files);

    ASSERT_EQ(ReadWholeFile(dir / "memory", &buffer), ReadResult::kOk);
    EXPECT_EQ(Held(buffer), Pattern(64));
    EXPECT_EQ(ReadWholeFile(dir / "disk", &buffer), ReadResult::kReadFailed);
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(LoadWholeFile(dir / "disk", &buffer).message(), dir / "disk - File Read Error");

    InputFile file;
    ASSERT_EQ(file.Open(dir / "disk"), ReadResult::kOk);
    EXPECT_EQ(file.size(), 300u) << "the size taken before the file came short";
    Bytes got(50);
    EXPECT_TRUE(file.ReadAt(50, 50, got.data()));
    EXPECT_FALSE(file.ReadAt(60, 50, got.data()));
    EXPECT_EQ(files.opens(dir / "disk"), 3);
  }
  EXPECT_EQ(&CurrentInputFiles(), &SystemInputFiles());
  ASSERT_EQ(ReadWholeFile(dir / "disk", &buffer), ReadResult::kOk);
  EXPECT_EQ(Held(buffer), Pattern(300));
  EXPECT_EQ(ReadWholeFile(dir / "memory", &buffer), ReadResult::kOpenFailed);
}

}  // namespace
}  // namespace kestrin
