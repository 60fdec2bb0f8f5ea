// kestrin-cli pack end to end: split then pack as a user runs them, edits
// that come back from a split of the packed container, strings then pack of
// a string list, and the refusals and failures that must leave every file as
// it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#ifndef KESTRIN_CLI
#error "KESTRIN_CLI must name the kestrin-cli program"
#endif

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Bytes;
using testing::Listing;
using testing::ProgramRun;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

class PackCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"in", "work", "pieces", "packed"}) fs::create_directories(dir / sub);
    // Three pieces at alignment 8: piece 2 first in the file, piece 1 and 3
    // sharing bytes, a gap, and bytes behind the last piece.
    container = testing::GtdtlHead(6, {{40, 6}, {32, 5}, {40, 6}});
    testing::Append(&container, B({0x21, 0x22, 0x23, 0x24, 0x25, 0x00, 0x00, 0x00,  // piece 2, padding
                                   0x11, 0x12, 0x13, 0x14, 0x15, 0x16,              // pieces 1 and 3
                                   0xE1, 0xE2}));                                   // behind
    WriteFile(like, container);
    WriteFile(dir / "in/Kestrin.ini", std::string("[lengths]\r\n0=2\r\n"));
  }

  ProgramRun Cli(const std::vector<std::string>& args) { return testing::RunProgramIn(KESTRIN_CLI, work, args); }
  ProgramRun Split(const std::string& container_path, const std::string& out) {
    return Cli({"split", container_path, "--out", out, "--settings", dir / "in/Kestrin.ini"});
  }

  TempDir dir;
  std::string work = dir / "work";
  std::string like = dir / "in/cars.dat";
  std::string pieces = dir / "pieces";
  std::string packed = dir / "packed/cars.dat";
  Bytes container;
};

TEST_F(PackCliTest, SplitThenPackGivesTheContainerBack) {
  ASSERT_EQ(Split(like, pieces).code, 0);
  ProgramRun run = Cli({"pack", pieces, "--like", like, "--out", dir / "packed"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "pack: wrote " + packed + " (3 pieces, 0 changed)\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(packed), AsText(container));
  EXPECT_EQ(Listing(dir / "packed").size(), 1u) << "nothing but the container";

  // The container of text tables, options before the folder, a new folder.
  const Bytes texts = testing::Container({testing::DevPiece(2, {testing::DevRecord("Start"), testing::DevRecord("Quit")}),
                                          testing::DevPiece(1, {testing::DevRecord("Rain")})});
  WriteFile(dir / "in/texts.dat", texts);
  ASSERT_EQ(Cli({"devtext", dir / "in/texts.dat", "--out", "t"}).code, 0);
  run = Cli({"pack", "--out", "a/b", "--like", dir / "in/texts.dat", "t"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(work + "/a/b/texts.dat"), AsText(texts));
}

TEST_F(PackCliTest, AnEditedPieceComesBackFromTheNextSplit) {
  ASSERT_EQ(Split(like, pieces).code, 0);
  const std::string piece2 = ReadFile(pieces + "/02.d");
  WriteFile(pieces + "/01.d", B({1, 2, 3, 4, 5, 6, 7, 8, 9}));  // grown by 3
  WriteFile(pieces + "/03.d", B({0x11}));                        // shrunk
  ProgramRun run = Cli({"pack", pieces, "--like", like, "--out", dir / "packed"});
  ASSERT_EQ(run.code, 0) << run.err;

  ASSERT_EQ(Split(packed, dir / "again").code, 0);
  EXPECT_EQ(ReadFile(dir / "again/01.d"), AsText(B({1, 2, 3, 4, 5, 6, 7, 8, 9})));
  EXPECT_EQ(ReadFile(dir / "again/02.d"), piece2);
  EXPECT_EQ(ReadFile(dir / "again/03.d"), AsText(B({0x11})));
  EXPECT_EQ(ReadFile(dir / "again/02.txt"), "2122 2324\r\n2500\r\n");
  const std::string bytes = ReadFile(packed);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xE1\xE2") << "the bytes behind the pieces stay last";

  // Packing the packed container's pieces like it changes nothing more.
  run = Cli({"pack", dir / "again", "--like", packed, "--out", dir / "twice"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(dir / "twice/cars.dat"), bytes);
}

TEST_F(PackCliTest, RefusalsExitWithOneAndChangeNothing) {
  ASSERT_EQ(Split(like, pieces).code, 0);
  WriteFile(packed, std::string("an older pack"));
  fs::remove(pieces + "/03.d");
  ProgramRun run = Cli({"pack", pieces, "--like", like, "--out", dir / "packed"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, pieces + "/03.d - File Open Error: the file of piece 3 is missing\n");
  EXPECT_EQ(ReadFile(packed), "an older pack");
  run = Cli({"pack", pieces, "--like", like, "--out", dir / "new/folder"});
  EXPECT_EQ(run.code, 1);
  EXPECT_FALSE(fs::exists(dir / "new")) << "no output folder made for a refused pack";

  // The template's own folder, given as the current folder by default.
  ASSERT_EQ(Split(like, pieces).code, 0);
  run = testing::RunProgramIn(KESTRIN_CLI, dir / "in", {"pack", pieces, "--like", "cars.dat"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "cars.dat - the template container itself would be replaced; write the packed container into another "
            "folder\n");
  EXPECT_EQ(ReadFile(like), AsText(container));
  EXPECT_EQ(Listing(dir / "in").size(), 2u) << "nothing beside the template";
}

TEST_F(PackCliTest, AFullDiskLeavesTheOldContainer) {
  ASSERT_EQ(Split(like, pieces).code, 0);
  WriteFile(pieces + "/02.d", std::string(1 << 20, 'x'));  // more than an output buffer
  WriteFile(packed, std::string("an older pack"));
  // No file of the run may grow past 512 KiB: the disk is full for it.
  ProgramRun run = testing::RunProgramIn(KESTRIN_CLI, work, {"pack", pieces, "--like", like, "--out", dir / "packed"},
                                         testing::FileSizeLimit(512 << 10));
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, packed + " - File Write Error\n");
  EXPECT_EQ(Listing(dir / "packed"), (std::map<std::string, std::string>{{"cars.dat", "an older pack"}}));
  EXPECT_EQ(ReadFile(like), AsText(container));
}

TEST_F(PackCliTest, UsageAndHelp) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"pack"}, {"pack", pieces}, {"pack", "--like", like}, {"pack", pieces, "--like"}}) {
    ProgramRun run = Cli(args);
    EXPECT_EQ(run.code, 2) << args.size();
    EXPECT_NE((run.out + run.err).find("Usage"), std::string::npos);
  }
  ProgramRun run = Cli({"pack", "--help"});
  EXPECT_EQ(run.code, 0);
  for (const char* says : {"SPLITS", "LIST", "DATABASE", "string list", "--like", "--out", "alignment"}) {
    EXPECT_NE(run.out.find(says), std::string::npos) << says << ":\n" << run.out;
  }
  EXPECT_NE(Cli({"--help"}).out.find("pack"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(work));
}

#ifdef KESTRIN_SAMPLE_DIR
// strings, then pack of the list: unchanged it gives the sample's database
// back byte for byte; one line edited, strings of the packed database gives
// the edited list back.
TEST_F(PackCliTest, AStringListPacksBackIntoItsDatabase) {
  const std::string sample = std::string(KESTRIN_SAMPLE_DIR) + "jpn_unistrdb.dat";
  const std::string list = dir / "strings/jpn_unistrdb.dat.txt";
  ProgramRun run = Cli({"strings", sample, "--out", dir / "strings"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string text = ReadFile(list);

  run = Cli({"pack", list, "--like", sample, "--out", dir / "packed"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(run.out, "pack: wrote " + dir / "packed/jpn_unistrdb.dat" + " (" + std::to_string(lines) +
                         " strings, 0 changed)\n");
  EXPECT_EQ(ReadFile(dir / "packed/jpn_unistrdb.dat"), ReadFile(sample));
  run = testing::RunProgramIn("/usr/bin/cmp", work, {sample, dir / "packed/jpn_unistrdb.dat"});
  EXPECT_EQ(run.code, 0) << run.out << run.err;

  // The second line renamed, the list as an editor on another system saves
  // it (LF line ends); options before the list, into a new folder.
  std::string edited;
  std::vector<std::string> expected;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    expected.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_GE(expected.size(), 2u);
  expected[1] = "Renamed Coupe ? Mk II";
  for (const std::string& line : expected) edited += line + "\n";
  WriteFile(dir / "edited.txt", edited);
  run = Cli({"pack", "--out", "a/b", "--like", sample, dir / "edited.txt", "--quiet"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  run = Cli({"strings", "a/b/jpn_unistrdb.dat", "--out", "again"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::string want;
  for (const std::string& line : expected) want += line + "\r\n";
  EXPECT_EQ(ReadFile(work + "/again/jpn_unistrdb.dat.txt"), want);
}

TEST_F(PackCliTest, AStringListThatDoesNotFitIsRefused) {
  const Bytes database = testing::Wsdb({testing::WsdbString("Alpha"), testing::WsdbString("Beta")});
  WriteFile(dir / "in/names.dat", database);
  WriteFile(dir / "in/names.dat.txt", std::string("Alpha\r\nBeta\r\nGamma\r\n"));
  WriteFile(dir / "packed/names.dat", std::string("an older pack"));
  ProgramRun run = Cli({"pack", dir / "in/names.dat.txt", "--like", dir / "in/names.dat", "--out", dir / "packed"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, dir / "in/names.dat.txt" + " - holds 3 lines, but the template " + dir / "in/names.dat" +
                         " holds 2 strings: the list needs one line per string, as the strings action writes it\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(dir / "packed/names.dat"), "an older pack");
  run = Cli({"pack", dir / "in/names.dat.txt", "--like", dir / "in/names.dat", "--out", dir / "new/folder"});
  EXPECT_EQ(run.code, 1);
  EXPECT_FALSE(fs::exists(dir / "new")) << "no output folder made for a refused pack";

  // Into the template's own folder.
  WriteFile(dir / "in/names.dat.txt", std::string("Alpha\r\nBravo\r\n"));
  run = testing::RunProgramIn(KESTRIN_CLI, dir / "in", {"pack", "names.dat.txt", "--like", "names.dat"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "names.dat - the template database itself would be replaced; write the packed database into another "
            "folder\n");
  EXPECT_EQ(ReadFile(dir / "in/names.dat"), AsText(database));

  // A folder of pieces with a database as the template.
  run = Cli({"pack", pieces, "--like", dir / "in/names.dat", "--out", dir / "packed"});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find(pieces + " - is a folder: a string database as the template"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir / "packed/names.dat"), "an older pack");
}
#endif

}  // namespace
}  // namespace kestrin
