// Reading a file through a window: every request gets the file's own bytes
// at the offset asked for, wherever the window stood before, and a file that
// shrinks under the reader makes the read fail instead of showing bytes that
// are no longer there.
#include "platform/file_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::TempDir;

Bytes Pattern(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

// The bytes a reader shows equal the file's from offset at on.
void ExpectFileBytes(const Bytes& file, size_t at, const ByteReader& bytes) {
  ASSERT_LE(bytes.size(), file.size() - at) << at;
  EXPECT_EQ(Bytes(bytes.data(), bytes.data() + bytes.size()),
            Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                  file.begin() + static_cast<std::ptrdiff_t>(at + bytes.size())))
      << at;
}

class FileWindowReadTest : public ::testing::TestWithParam<bool> {};

// Reading ahead or not, the bytes are the file's.
INSTANTIATE_TEST_SUITE_P(ReadingAhead, FileWindowReadTest, ::testing::Bool());

TEST_P(FileWindowReadTest, EveryRequestShowsTheFilesBytesAtItsOffset) {
  TempDir dir;
  const Bytes file = Pattern(1000);
  testing::WriteFile(dir / "f", file);
  struct Request {
    size_t at, n;
  };
  // Forward within the window, past it, back before it, a request larger
  // than the window, and the very end.
  const Request requests[] = {{0, 1},   {10, 20},  {60, 4},  {63, 2}, {5, 3},  {100, 300},
                              {101, 1}, {990, 10}, {999, 1}, {1000, 0}, {0, 1000}, {400, 64}};
  FileWindow window;
  ASSERT_EQ(window.Open(dir / "f", 64, GetParam()), ReadResult::kOk);
  EXPECT_EQ(window.size(), 1000u);
  for (const Request& q : requests) {
    ByteReader bytes;
    ASSERT_TRUE(window.Show(q.at, q.n, &bytes)) << q.at << "+" << q.n;
    ASSERT_GE(bytes.size(), q.n) << q.at << "+" << q.n;
    ASSERT_LE(bytes.size(), file.size() - q.at) << q.at << "+" << q.n;
    EXPECT_EQ(Bytes(bytes.data(), bytes.data() + bytes.size()),
              Bytes(file.begin() + static_cast<std::ptrdiff_t>(q.at),
                    file.begin() + static_cast<std::ptrdiff_t>(q.at + bytes.size())))
        << q.at << "+" << q.n;
  }
}

// Records walked through from front to back, as the actions read them:
// they cross from one window into the next at every place, some are larger
// than the window, and now and then the reader goes back to one before.
TEST_P(FileWindowReadTest, RecordsWalkedThroughAcrossTheWindowsEdges) {
  TempDir dir;
  const Bytes file = Pattern(5000);
  testing::WriteFile(dir / "f", file);
  for (size_t capacity : {size_t{1}, size_t{7}, size_t{64}, size_t{100}, size_t{4999}, size_t{5000}, size_t{8000}}) {
    SCOPED_TRACE("window of " + std::to_string(capacity));
    FileWindow window;
    ASSERT_EQ(window.Open(dir / "f", capacity, GetParam()), ReadResult::kOk);
    size_t at = 0;
    for (size_t k = 0; at < file.size(); ++k) {
      const size_t n = std::min(1 + (k * 37) % 150, file.size() - at);
      ByteReader bytes;
      ASSERT_TRUE(window.Show(at, n, &bytes)) << at << "+" << n;
      ASSERT_GE(bytes.size(), n);
      ExpectFileBytes(file, at, bytes);
      if (k % 9 == 8 && at >= 120) {
        ASSERT_TRUE(window.Show(at - 120, 30, &bytes));
        ExpectFileBytes(file, at - 120, bytes);
      }
      at += n;
    }
  }
}

TEST(FileWindowTest, OpenFailsAsReadingWholeDoes) {
  TempDir dir;
  fs::create_directories(dir / "folder");
  FileWindow window;
  EXPECT_EQ(window.Open(dir / "missing", 64), ReadResult::kOpenFailed);
  EXPECT_EQ(window.Open(dir / "folder", 64), ReadResult::kOpenFailed);
  testing::WriteFile(dir / "empty", Bytes());
  ASSERT_EQ(window.Open(dir / "empty", 64), ReadResult::kOk);
  EXPECT_EQ(window.size(), 0u);
}

TEST_P(FileWindowReadTest, AFileThatShrinksFailsTheReadOfItsLostBytes) {
  TempDir dir;
  testing::WriteFile(dir / "f", Pattern(1000));
  FileWindow window;
  ASSERT_EQ(window.Open(dir / "f", 64, GetParam()), ReadResult::kOk);
  ByteReader bytes;
  ASSERT_TRUE(window.Show(0, 10, &bytes));
  fs::resize_file(dir / "f", 500);
  EXPECT_FALSE(window.Show(600, 10, &bytes));
  EXPECT_FALSE(window.Show(480, 40, &bytes)) << "a read that comes short";
  // The bytes that are still there read as before, and the size stays the
  // one the file had when it was opened.
  ASSERT_TRUE(window.Show(100, 10, &bytes));
  EXPECT_EQ(bytes.U8(0), Pattern(1000)[100]);
  EXPECT_EQ(window.size(), 1000u);
}

}  // namespace
}  // namespace kestrin
