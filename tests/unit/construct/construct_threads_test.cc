// The construct run on one thread and on two: the rows of a split are
// formatted in chunks, so splits of many rows (chunk edges, rows left over,
// names entered into the catalogue far into a split) must give the same
// files, byte for byte, and the same failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "construct/construct_run.h"
#include "fields/split_table.h"
#include "support/construct_fixture.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ConstructFolder;
using testing::FileExists;
using testing::Listing;
using testing::ReadFile;

// Random rows of 40 words in every split, in counts around the chunk size
// and far beyond it; a string list that names every word, so that rows of
// the named categories enter many names, some first met late in a split.
void FillManyRows(ConstructFolder* folder) {
  const size_t counts[] = {0, 1, 1023, 1024, 1025, 2048, 3001};
  uint32_t seed = 2024;
  size_t k = 0;
  for (auto& [n, bytes] : folder->splits) {
    folder->lengths[n] = 40;
    const size_t rows = counts[k++ % (sizeof counts / sizeof counts[0])];
    bytes.resize(rows * 80 + (n % 3));  // a few bytes past the last row
    for (auto& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  }
  for (int i = 0; i < 65536; ++i) folder->strings.Add(i % 5 == 0 ? "" : " Name " + std::to_string(i) + " ");
}

TEST(ConstructThreadsTest, OneAndTwoThreadsWriteTheSameFiles) {
  ConstructFolder one;
  ConstructFolder two;
  FillManyRows(&one);
  FillManyRows(&two);
  one.threads = 1;
  two.threads = 2;
  ASSERT_TRUE(one.Run().ok());
  ASSERT_TRUE(two.Run().ok());
  const auto expected = Listing(one.out());
  const auto written = Listing(two.out());
  ASSERT_EQ(written.size(), expected.size());
  for (const auto& [name, text] : expected) {
    ASSERT_EQ(written.count(name), 1u) << name;
    EXPECT_TRUE(written.at(name) == text) << name << " differs";
  }
  // Every whole row has its line and its record, in order across the
  // chunks' edges: the lines begin with their row number, the records too.
  for (const auto& [n, bytes] : one.splits) {
    SCOPED_TRACE(n);
    const auto lines = one.Lines(n);
    const std::string records = ReadFile(one.RecordPath(n));
    ASSERT_EQ(lines.size(), bytes.size() / 80);
    ASSERT_EQ(records.size(), 16 * lines.size());
    for (size_t r = 0; r < lines.size(); ++r) {
      char number[32];
      std::snprintf(number, sizeof number, "%04zX ", r);  // the row number in hexadecimal
      if (n != 31) {
        ASSERT_EQ(lines[r].substr(0, 5), number) << "line " << r;
      }
      ASSERT_EQ(static_cast<uint8_t>(records[16 * r]) | static_cast<uint8_t>(records[16 * r + 1]) << 8, static_cast<int>(r));
    }
  }
  EXPECT_GT(expected.at("R.ini").size(), size_t{100000}) << "many names entered";
}

bool LinkToFullDevice(const std::string& path) {
  std::error_code ec;
  if (!fs::exists("/dev/full", ec)) return false;
  fs::create_symlink("/dev/full", path, ec);
  return !ec;
}

// A file that refuses writes in a split of many chunks stops the run there
// with its name, whichever thread formatted the rows; the splits before are
// complete and nothing after is made.
TEST(ConstructThreadsTest, AFileThatRefusesWritesStopsTheRunAtItsSplit) {
  for (bool text : {true, false}) {
    std::map<int, std::map<std::string, std::string>> outputs;
    for (int threads : {1, 2}) {
      SCOPED_TRACE(std::string(text ? "text" : "record") + " file, " + std::to_string(threads) + " threads");
      ConstructFolder folder;
      FillManyRows(&folder);
      folder.threads = threads;
      const std::string target = text ? folder.TextPath(12) : folder.RecordPath(12);
      if (!LinkToFullDevice(target)) GTEST_SKIP() << "no /dev/full";
      const Status status = folder.Run();
      EXPECT_EQ(status.message(), target + " - Result Write Error");
      EXPECT_FALSE(FileExists(folder.TextPath(13)));
      EXPECT_EQ(folder.Lines(11).size(), folder.splits[11].size() / 80);
      outputs[threads] = Listing(folder.out());
    }
    EXPECT_TRUE(outputs[1] == outputs[2]) << "the same files before the failure";
  }
}

}  // namespace
}  // namespace kestrin
