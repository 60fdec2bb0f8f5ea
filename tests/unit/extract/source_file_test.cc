// Loading a picked source file: the failures that every action shares, and
// the two type tests.
#include "extract/source_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "platform/input_file.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Bytes;
using testing::TempDir;
using testing::Text;
using testing::WriteFile;

// Gives the three extracting actions one signature, so that a failure they share can be checked in
// a single loop.
struct Action {
  const char* name;
  bool wsdb;  // takes a string database rather than a container
  std::function<Status(const std::string& path, const std::string& out, ByteBuffer* data)> run;
};

// ExpectEveryActionFails walks this table, so an action added here is covered by the shared
// failure tests. Its wsdb flag decides which of the file type cases it gets.
const Action kActions[] = {
    {"split", false,
     [](const std::string& path, const std::string& out, ByteBuffer* data) {
       return SplitContainer(
           path, out, [](int, int32_t* r) { *r = 6; return Status::Ok(); }, data);
     }},
    {"devtext", false,
     [](const std::string& path, const std::string& out, ByteBuffer* data) {
       return ExtractDevTexts(path, out, data);
     }},
    {"strings", true,
     [](const std::string& path, const std::string& out, ByteBuffer* data) {
       std::string list_path;
       LineList lines;
       return ExtractStringDatabase(path, out, data, &list_path, &lines);
     }},
};

// A file whose size the system states but whose read delivers fewer bytes
// (a kernel attribute file); empty when this system has none.
std::string ShortReadingFile() {
  // The candidates are tried in order and the first that fits is returned, because which of them
  // exist and can be read differs from system to system.
  for (const char* path : {"/sys/kernel/uevent_seqnum", "/sys/kernel/mm/transparent_hugepage/enabled",
                           "/sys/power/state", "/sys/kernel/profiling"}) {
    struct stat st;
    // A stated size of zero is no use, as no read can deliver less than that.
    if (stat(path, &st) != 0 || st.st_size <= 0) continue;
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    // Reads up to the real end instead of trusting the stated size. A file that states 4096 bytes
    // and delivers 4 is one to return, as 4 < 4096.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (static_cast<off_t>(content.size()) < st.st_size) return path;
  }
  return std::string();
}

class SourceFileTest : public ::testing::Test {
 protected:
  // The folder must exist before an action runs: fs::is_empty reports an error for a missing path,
  // so the check for no output needs it.
  void SetUp() override { fs::create_directories(out); }

  // Runs every action on path and expects message and no output.
  void ExpectEveryActionFails(const std::string& path, const char* ending, bool only_wsdb = false,
                              bool only_gtdtl = false) {
    for (const Action& action : kActions) {
      // With both flags off all three actions run. only_wsdb leaves the string action, only_gtdtl
      // leaves split and devtext.
      if ((only_wsdb && !action.wsdb) || (only_gtdtl && action.wsdb)) continue;
      ByteBuffer data;
      Status status = action.run(path, out, &data);
      EXPECT_EQ(status.kind(), Status::Kind::kMessage) << action.name << " " << path;
      EXPECT_EQ(status.message(), path + ending) << action.name;
      EXPECT_TRUE(fs::is_empty(out)) << action.name << ": nothing is written";
    }
  }

  // Declared before out, whose initializer uses it; members are initialized in the order of their
  // declaration.
  TempDir dir;
  std::string out = dir / "out/";
};

TEST_F(SourceFileTest, OpenFailures) {
  ExpectEveryActionFails(dir / "missing.dat", " - File Open Error");
  ExpectEveryActionFails(dir / "no/such/folder/missing.dat", " - File Open Error");
  // On POSIX systems a folder can be opened for reading and only the read fails, so this case
  // holds the loader to an open error all the same.
  fs::create_directories(dir / "a folder.dat");
  ExpectEveryActionFails(dir / "a folder.dat", " - File Open Error");
}

TEST_F(SourceFileTest, SeekFailureOnAFileWithoutAnEnd) {
#ifdef _WIN32
  GTEST_SKIP() << "no pipe that opens by name";
#else
  // A pipe opens but can't seek, which is what brings out the seek error. Both ends stay open
  // until the actions have run, because the path below names the read end by its descriptor.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "GTDTl", 5), 5);
  const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
  if (!fs::exists(path)) {
    close(fds[0]);
    close(fds[1]);
    GTEST_SKIP() << "no /proc";
  }
  ExpectEveryActionFails(path, " - File Seek Error");
  close(fds[0]);
  close(fds[1]);
#endif
}

TEST_F(SourceFileTest, ReadFailureWhenTheReadDeliversLessThanTheSize) {
  const std::string path = ShortReadingFile();
  if (path.empty()) GTEST_SKIP() << "no file that reads shorter than its size";
  // These files are neither containers nor databases, yet the read error is expected: the short
  // read has to be noticed before the type is tested.
  ExpectEveryActionFails(path, " - File Read Error");
}

TEST_F(SourceFileTest, UnknownFileTypes) {
  Bytes gtdtl_x = Text("GTDTlx");
  testing::PutU16(&gtdtl_x, 2);
  // The mark stands at byte 4, behind four other bytes, so this passes as a database and has to be
  // refused by the container actions.
  Bytes wsdb = B({20, 0, 0, 0, 'W', 'S', 'D', 'B', 0, 0});
  Bytes lower_wsdb = B({20, 0, 0, 0, 'w', 's', 'd', 'b', 0, 0, 0, 0});
  Bytes gtdtl = testing::Container({B({1, 2})});
  struct Case {
    const char* name;
    Bytes bytes;
    // Passed on as only_wsdb, and negated as only_gtdtl, so each case runs either the string
    // action alone or the two container actions.
    bool for_wsdb;  // unknown to the string action (else to the container actions)
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"empty", {}, true},
      {"GTDTl without its zero byte", Text("GTDTl"), false},
      {"GTDTl then a byte other than zero", gtdtl_x, false},
      {"GTDTl then 01", B({'G', 'T', 'D', 'T', 'l', 1, 0, 0}), false},
      {"lower case gtdtl", B({'g', 't', 'd', 't', 'l', 0, 2, 0}), false},
      {"GTDT", Text("GTDT"), false},
      {"a string database", wsdb, false},
      {"seven bytes", B({0, 0, 0, 0, 'W', 'S', 'D'}), true},
      {"lower case wsdb", lower_wsdb, true},
      {"WSDB at the start", B({'W', 'S', 'D', 'B', 0, 0, 0, 0, 0, 0}), true},
      {"a container", gtdtl, true},
  };
  for (const Case& c : cases) {
    const std::string path = dir / (std::string(c.name) + ".dat");
    WriteFile(path, c.bytes);
    ExpectEveryActionFails(path, " - Unknown File Type", c.for_wsdb, !c.for_wsdb);
  }
}

// Only the mark is tested on loading, not what follows it. Six bytes are enough for a container
// and eight for a database; one byte less is refused in UnknownFileTypes.
TEST_F(SourceFileTest, TheSmallestFilesOfEachTypeAreAccepted) {
  ByteBuffer data;
  WriteFile(dir / "c.dat", B({'G', 'T', 'D', 'T', 'l', 0}));
  EXPECT_TRUE(LoadSourceFile(dir / "c.dat", IsGtdtl, &data).ok());
  EXPECT_EQ(data.size(), 6u);
  // Bytes 0 to 3 and 8 on play no part in the WSDB test.
  WriteFile(dir / "s.dat", B({0xFF, 0xFF, 0xFF, 0xFF, 'W', 'S', 'D', 'B'}));
  EXPECT_TRUE(LoadSourceFile(dir / "s.dat", IsWsdb, &data).ok());
  EXPECT_EQ(data.size(), 8u);
}

TEST_F(SourceFileTest, TheLoadedDataIsFollowedByZeroBytes) {
  ByteBuffer data;
  WriteFile(dir / "c.dat", B({'G', 'T', 'D', 'T', 'l', 0, 9, 9}));
  ASSERT_TRUE(LoadSourceFile(dir / "c.dat", IsGtdtl, &data).ok());
  ASSERT_EQ(data.size(), 8u);
  // The zeros lie behind size() but inside the buffer, so code that reads up to kTail bytes past
  // the end gets zeros.
  for (size_t i = 8; i < 8 + ByteBuffer::kTail; ++i) EXPECT_EQ(data.data()[i], 0) << i;
  // A later load replaces the earlier data.
  WriteFile(dir / "d.dat", B({'G', 'T', 'D', 'T', 'l', 0}));
  ASSERT_TRUE(LoadSourceFile(dir / "d.dat", IsGtdtl, &data).ok());
  EXPECT_EQ(data.size(), 6u);
  // The first load left a 9 at this index. A zero now shows that the shorter load cleared the
  // bytes behind its own end.
  EXPECT_EQ(data.data()[6], 0);
}

// Unlike the other failures, this one is fatal and its message leaves out the path "x".
TEST(ReadFailureStatusTest, OutOfMemoryIsFatal) {
  Status status = ReadFailureStatus(ReadResult::kNoMemory, "x");
  EXPECT_EQ(status.kind(), Status::Kind::kFatal);
  EXPECT_EQ(status.message(), "Memory allocation Error");
  ByteBuffer buffer;
  // No allocation of this size can succeed, and adding even a small tail to SIZE_MAX would wrap
  // round to a tiny number. The call must report failure and leave the buffer empty.
  EXPECT_FALSE(buffer.Allocate(SIZE_MAX));
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace kestrin
