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
#include "extract/string_database.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Container;
using testing::DevPiece;
using testing::DevRecord;
using testing::Listing;
using testing::TempDir;
using testing::WriteFile;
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

}  // namespace
}  // namespace kestrin
