// The string list and the dev text listings read their source through a
// window when the caller keeps none of it. Whatever the window's size, every
// record that crosses from one window into the next, and every cut of the
// file, gives what reading the file whole gives: the same status, the same
// files with the same bytes.
#include "extract/source_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Bytes;
using testing::Container;
using testing::DevPiece;
using testing::DevRecord;
using testing::Listing;
using testing::ReadFile;
using testing::TempDir;
using testing::Text;
using testing::WriteFile;
using testing::Wsdb;
using testing::WsdbRecord;
using testing::WsdbString;

using Action = std::function<Status(const std::string& source, const std::string& out, ByteBuffer* data,
                                    const WindowedRun& run)>;

TEST(SourceWindowTest, AnyWindowGivesWhatReadingWholeGivesOnEveryCut) {
  // Texts longer than the vector copies' blocks, empty ones, a zero inside,
  // CR and LF, and a piece whose records run on into the next piece.
  const Bytes texts = Container(
      {DevPiece(3, {DevRecord(std::string(40, 'G')), DevRecord(""), DevRecord(std::string("Be\0ta", 5))}),
       DevPiece(3, {DevRecord("Alpha"), DevRecord(std::string(35, 'x') + "\r\n")}),
       DevPiece(1, {DevRecord("short")})});
  const Bytes database = testing::WsdbWithEnd(
      100000, {WsdbString(std::string(37, 's')), WsdbString(""), WsdbRecord(-1, {}, false),
               WsdbString("line\rbreak\nhere"), WsdbRecord(3, {0x3042, 0x0041, 0x0000}),
               WsdbString(std::string(70, 'w'))});
  const Action dev_texts = [](const std::string& source, const std::string& out, ByteBuffer* data,
                              const WindowedRun& run) { return ExtractDevTexts(source, out, data, nullptr, run); };
  const Action strings = [](const std::string& source, const std::string& out, ByteBuffer* data,
                            const WindowedRun& run) {
    std::string list_path;
    LineList lines;
    return ExtractStringDatabase(source, out, data, &list_path, &lines, run);
  };
  struct Case {
    const char* name;
    Action run;
    Bytes whole;
  };
  const Case cases[] = {{"devtext", dev_texts, texts}, {"strings", strings, database}};
  const size_t windows[] = {1, 2, 3, 7, 33, 4096};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string source = dir / "source.dat";
    for (size_t size = 0; size <= c.whole.size(); ++size) {
      WriteFile(source, Bytes(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(size)));
      const std::string whole_out = dir / ("whole" + std::to_string(size) + "/");
      fs::create_directories(whole_out);
      ByteBuffer data;
      const Status expected = c.run(source, whole_out, &data, WindowedRun());
      if (size == c.whole.size()) {
        ASSERT_TRUE(expected.ok()) << c.name << ": " << expected.message();
      }
      for (size_t window : windows) {
        const std::string out = dir / ("w" + std::to_string(size) + "-" + std::to_string(window) + "/");
        fs::create_directories(out);
        WindowedRun run;
        run.window = window;
        const Status status = c.run(source, out, nullptr, run);
        ASSERT_EQ(status.kind(), expected.kind()) << c.name << " at " << size << ", window " << window;
        ASSERT_EQ(status.message(), expected.message()) << c.name << " at " << size << ", window " << window;
        ASSERT_EQ(Listing(out), Listing(whole_out)) << c.name << " at " << size << ", window " << window;
        fs::remove_all(out);
      }
      fs::remove_all(whole_out);
    }
  }
}

TEST(SourceWindowTest, TheTypeTestAndTheBytesOfAWindowedSource) {
  TempDir dir;
  WriteFile(dir / "ok.dat", testing::Text(std::string("GTDTl\0rest of it", 16)));
  WriteFile(dir / "other.dat", testing::Text("GTDT no container"));
  WindowedRun run;
  run.window = 4;
  SourceWindow source(nullptr, run);
  EXPECT_EQ(source.Load(dir / "other.dat", IsGtdtl).message(), dir / "other.dat" + " - Unknown File Type");
  ASSERT_TRUE(source.Load(dir / "ok.dat", IsGtdtl).ok());
  EXPECT_EQ(source.size(), 16u);
  ByteReader bytes;
  ASSERT_TRUE(source.Show(8, 5, &bytes));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 5), "st of");
  // The source about to be overwritten: its bytes are taken whole first and
  // outlive the file.
  ASSERT_TRUE(source.BeforeOverwriting(dir / "ok.dat").ok());
  WriteFile(dir / "ok.dat", testing::Text("gone"));
  ASSERT_TRUE(source.Show(6, 10, &bytes));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 10), "rest of it");
}

// An action on source into out; data as the action takes it (nullptr: the
// caller keeps none of the source).
using KeptAction = std::function<Status(const std::string& source, const std::string& out, ByteBuffer* data)>;

Status Split(const std::string& source, const std::string& out, ByteBuffer* data) {
  return SplitContainer(
      source, out, [](int, int32_t* r) { *r = 4; return Status::Ok(); }, data);
}

Status DevTexts(const std::string& source, const std::string& out, ByteBuffer* data) {
  return ExtractDevTexts(source, out, data);
}

Status Strings(const std::string& source, const std::string& out, ByteBuffer* data) {
  std::string list_path;
  LineList lines;
  return ExtractStringDatabase(source, out, data, &list_path, &lines);
}

// The bytes an action takes apart stay those the file had when the action
// began, even when one of the outputs is the source file itself (under its
// own name or through a link) and is truncated on the way.
TEST(SourceWindowTest, AnOutputThatIsTheSourceItselfGetsTheSourcesOriginalBytes) {
  const Bytes container = Container({Text("piece one, twelve"), Text("piece two"), Text("three")});
  const Bytes texts = Container({DevPiece(2, {DevRecord("Alpha"), DevRecord("Beta")}),
                                 DevPiece(1, {DevRecord("Gamma")}), DevPiece(1, {DevRecord("Delta")})});
  const Bytes database = Wsdb({WsdbString("first"), WsdbString("second"), WsdbString("third")});
  struct Case {
    const char* name;
    KeptAction run;
    Bytes source;
    const char* file_name;  // the source's name in the input folder
    const char* output;     // the output that is the source file
    bool link;              // the output is a hard link to the source, else the source itself
  };
  const Case cases[] = {
      {"split, the source named as its first piece", Split, container, "01.d", "01.d", false},
      {"split, a row dump linked to the source", Split, container, "c.dat", "02.txt", true},
      {"devtext, the source named as a later listing", DevTexts, texts, "02.txt", "02.txt", false},
      {"devtext, a piece linked to the source", DevTexts, texts, "t.dat", "03.d", true},
      {"strings, the list linked to the source", Strings, database, "s.dat", "s.dat.txt", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string out = dir / "out/", reference = dir / "reference/";
    fs::create_directories(out);
    fs::create_directories(reference);
    fs::create_directories(dir / "in");
    // The outputs of the same bytes from a file that no output touches.
    WriteFile(dir / "in/copy", c.source);
    ASSERT_TRUE(c.run(dir / "in/copy", reference, nullptr).ok()) << c.name;
    std::map<std::string, std::string> expected = Listing(reference);
    if (std::string(c.name).rfind("strings", 0) == 0) {
      // The list is named after the source.
      expected[std::string(c.file_name) + ".txt"] = expected["copy.txt"];
      expected.erase("copy.txt");
    }

    std::string source;
    if (c.link) {
      source = dir / "in/" + c.file_name;
      WriteFile(source, c.source);
      fs::create_hard_link(source, out + c.output);
    } else {
      source = out + c.file_name;
      WriteFile(source, c.source);
    }
    const Status status = c.run(source, out, nullptr);
    ASSERT_TRUE(status.ok()) << c.name << ": " << status.message();
    EXPECT_EQ(Listing(out), expected) << c.name;
  }
}

TEST(SourceWindowTest, LoadFailsAsReadingWholeDoes) {
  TempDir dir;
  fs::create_directories(dir / "folder.dat");
  WriteFile(dir / "empty.dat", Bytes());
  WriteFile(dir / "other.dat", Text("GTDT no container"));
  WriteFile(dir / "ok.dat", Text(std::string("GTDTl\0rest", 10)));
  struct Case {
    std::string path;
    const char* message;  // empty: loads
  };
  const Case cases[] = {
      {dir / "missing.dat", " - File Open Error"},
      {dir / "folder.dat", " - File Open Error"},
      {dir / "empty.dat", " - Unknown File Type"},
      {dir / "other.dat", " - Unknown File Type"},
      {dir / "ok.dat", ""},
  };
  for (const Case& c : cases) {
    SourceWindow source(nullptr, WindowedRun());
    const Status status = source.Load(c.path, IsGtdtl);
    ByteReader r;
    if (*c.message == 0) {
      ASSERT_TRUE(status.ok()) << c.path;
      ASSERT_TRUE(source.Show(0, source.size(), &r));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()), source.size()), std::string("GTDTl\0rest", 10));
      // Another file's name leaves the bytes where they are; the source's own
      // name makes them a copy that outlives the file.
      ASSERT_TRUE(source.BeforeOverwriting(dir / "empty.dat").ok());
      ASSERT_TRUE(source.BeforeOverwriting(c.path).ok());
      WriteFile(c.path, Text("gone"));
      ASSERT_TRUE(source.Show(0, source.size(), &r));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()), source.size()), std::string("GTDTl\0rest", 10));
    } else {
      EXPECT_EQ(status.message(), c.path + c.message);
      EXPECT_EQ(source.size(), 0u) << c.path;
    }
  }
}

// Kept by the caller or not, every action gives the same outcome on every
// prefix of its input: the same status, the same files with the same bytes.
TEST(SourceWindowTest, SourcesNotKeptGiveWhatSourcesKeptGive) {
  const Bytes container = Container({Text("piece one, twelve"), Bytes(), Text("piece two")});
  const Bytes texts =
      Container({DevPiece(3, {DevRecord("Alpha"), DevRecord(""), DevRecord(std::string("Be\0ta", 5))}),
                 DevPiece(1, {DevRecord(std::string(40, 'G'))})});
  const Bytes database =
      testing::WsdbWithEnd(100000, {WsdbString("first"), WsdbString(std::string(37, 's')), WsdbString("")});
  struct Case {
    const char* name;
    KeptAction run;
    Bytes whole;
  };
  const Case cases[] = {{"split", Split, container}, {"devtext", DevTexts, texts}, {"strings", Strings, database}};
  for (const Case& c : cases) {
    for (size_t size = 0; size <= c.whole.size(); ++size) {
      TempDir dir;
      const std::string own = dir / "own/", read = dir / "read/";
      fs::create_directories(own);
      fs::create_directories(read);
      const std::string source = dir / "source.dat";
      WriteFile(source, Bytes(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(size)));
      ByteBuffer data;
      const Status a = c.run(source, own, nullptr);
      const Status b = c.run(source, read, &data);
      ASSERT_EQ(a.kind(), b.kind()) << c.name << " at " << size;
      ASSERT_EQ(a.message(), b.message()) << c.name << " at " << size;
      ASSERT_EQ(Listing(own), Listing(read)) << c.name << " at " << size;
      if (b.ok()) {
        EXPECT_EQ(data.size(), size) << c.name << ": the buffer keeps the source";
      }
    }
  }
}

TEST(SourceWindowTest, ASourceTooLargeForMemoryIsReportedAtOnce) {
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
  GTEST_SKIP() << "needs the system's own refusal of a terabyte allocation";
#else
  if (ReadFile("/proc/sys/vm/overcommit_memory") != "0\n") GTEST_SKIP() << "overcommit rule other than 0";
  // A sparse file of 1 TiB: walking through it would read for hours; it is
  // read whole instead, which can't have the memory.
  TempDir dir;
  WriteFile(dir / "huge.dat", Text(std::string("GTDTl\0", 6)));
  fs::resize_file(dir / "huge.dat", uintmax_t{1} << 40);
  SourceWindow source(nullptr, WindowedRun());
  const Status status = source.Load(dir / "huge.dat", IsGtdtl);
  EXPECT_EQ(status.kind(), Status::Kind::kFatal);
  EXPECT_EQ(status.message(), "Memory allocation Error");
#endif
}

}  // namespace
}  // namespace kestrin
