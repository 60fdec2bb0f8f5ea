/*
 * Checks how a dropped file is classified and how the text of a drop becomes a list of paths. The
 * first test writes each case's bytes under its name in one temporary folder and classifies that
 * path with the same three settings names; the second passes raw text to PathsOfDrop and touches
 * no files. Both run from tables, and SCOPED_TRACE names the case that failed.
 */
#include "app/dropped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(DroppedFileTest, NamesFromTheSettingsThenExtensionsThenContent) {
  TempDir tmp;
  const testing::Bytes container = testing::Container({{1, 2, 3, 4}});
  const testing::Bytes database = testing::Wsdb({testing::WsdbString("Alpha")});
  const SourceNames names{"data.dat", "strings.dat", "dev.dat"};
  struct Case {
    const char* name;
    testing::Bytes bytes;
    DroppedKind kind;
  };
  const Case cases[] = {
      {"data.dat", container, DroppedKind::kContainer},
      {"DATA.DAT", container, DroppedKind::kContainer},  // names compare as Windows compares them
      {"dev.dat", container, DroppedKind::kDevContainer},
      {"strings.dat", database, DroppedKind::kStringDatabase},
      {"other.bin", database, DroppedKind::kStringDatabase},
      {"other.dat", container, DroppedKind::kAnyContainer},
      {"data2.dat", container, DroppedKind::kAnyContainer},
      {"_susp.csv", testing::Text("row,a\r\n"), DroppedKind::kTable},
      {"Book.XLSX", testing::Text("PK"), DroppedKind::kTable},
      {"t.json", testing::Text("{}"), DroppedKind::kTable},
      {"notes.txt", testing::Text("hello"), DroppedKind::kUnknown},
      // A settings name whose content disagrees is told by its content.
      {"x/dev.dat", database, DroppedKind::kStringDatabase},
      {"y/strings.dat", container, DroppedKind::kAnyContainer},
      {"empty.dat", {}, DroppedKind::kUnknown},
  };
  // Each file is checked right after it is written. Where the file system ignores case, DATA.DAT
  // replaces data.dat, which by then has had its check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp / c.name;
    // Needed for names with a folder part, such as x/dev.dat; for the others the parent is the
    // temporary folder, which exists already.
    std::filesystem::create_directories(std::filesystem::u8path(path).parent_path());
    WriteFile(path, c.bytes);
    EXPECT_EQ(KindOfDroppedFile(path, names), c.kind);
  }
  EXPECT_EQ(KindOfDroppedFile(tmp / "missing.dat", names), DroppedKind::kUnknown);
}

TEST(DroppedFileTest, PathsOfADropAreDecodedFromFileUris) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> paths;
  };
  // Escapes are decoded byte by byte: %C3%A9 gives the two bytes C3 A9, while %2 at the end lacks
  // its second digit and stays as text.
  const Case cases[] = {
      {"one uri", "file:///home/a/data.dat\r\n", {"/home/a/data.dat"}},
      {"several, LF", "file:///a/x.csv\nfile:///a/y.csv", {"/a/x.csv", "/a/y.csv"}},
      {"percent escapes", "file:///a/my%20tables/%C3%A9.csv", {"/a/my tables/\xC3\xA9.csv"}},
      {"a host", "file://box/a/b.dat", {"/a/b.dat"}},
      {"plain paths", "/a/b.dat\n", {"/a/b.dat"}},
      {"comments and other schemes skipped", "# list\nhttp://x/y\nfile:///z", {"/z"}},
      {"a bad escape kept as it is", "file:///a%2", {"/a%2"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PathsOfDrop(c.text), c.paths);
  }
}

}  // namespace
}  // namespace kestrin
