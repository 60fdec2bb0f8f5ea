// kestrin-cli export end to end: where the tables go, and what bad input
// gets (the same messages as construct for the same input).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

#ifndef KESTRIN_CLI
#error "KESTRIN_CLI must name the kestrin-cli program"
#endif

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Runs the built program on a small set of splits made for each test and checks its exit code, its
// messages and the files left on disk. The fixture lays out a folder of splits, a separate working
// folder, a string list and settings; each test then starts the program in one of the two folders
// and counts or reads what appeared there. The numbers here leave out 3, 25, 26, 27 and 30, so
// there are 26 splits, the count the tests expect of both splits and tables.
const int kCategorySplits[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                               28, 29, 31};

class ExportCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(splits);
    fs::create_directories(work);
    // Empty splits are enough here: each still yields a table file, which the count of 26 relies
    // on.
    for (int n : kCategorySplits) WriteFile(Split(n), std::string());
    // Split 1: one row of 6 words.
    WriteFile(Split(1), std::string("\x23\x01\x67\x45\xD2\x04\0\0\0\0\0\0", 12));
    // One string per line, ended by CR LF.
    WriteFile(list, std::string("Alpha\r\nBeta\r\n"));
    // Six words of two bytes make the 12 bytes of split 1 exactly one row.
    WriteFile(settings, std::string("[lengths]\r\n0=6\r\n"));
  }

  std::string Split(int n) const {
    return splits + "/" + testing::PieceName(n);
  }
  // An empty cwd stands for the work folder, so relative paths in args resolve there and not among
  // the splits.
  ProgramRun Cli(const std::vector<std::string>& args, const std::string& cwd = "") {
    return testing::RunProgramIn(KESTRIN_CLI, cwd.empty() ? work : cwd, args);
  }

  // Must stay the first member: the paths below are initialised from it in order of declaration.
  TempDir dir;
  std::string splits = dir / "splits";
  std::string work = dir / "work";
  std::string list = dir / "list.txt";
  std::string settings = dir / "Kestrin.ini";
  // Split 1 as a table: bytes 23 01 read low byte first give 0123, 67 45 give 4567, and D2 04 is
  // 04D2, or 1234, shown in thousandths as 1.234.
  const std::string bkit_csv = "row,word0,word1,value\r\n0000,0123,4567,1.234\r\n";
};

TEST_F(ExportCliTest, TablesGoToTheCurrentFolderOrToOut) {
  ProgramRun run = Cli({"export", splits, "--strings", list, "--settings", settings});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(work + "/_bkit.csv"), bkit_csv);
  // Counted before the next run adds the folder t to work, which would make it 27.
  EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 26);

  // Naming one split file exports its whole folder: the table of split 1 is expected as well.
  // Neither t nor t/j exists beforehand.
  run = Cli({"export", Split(31), "--strings", list, "--settings", settings, "--format", "json", "--out", "t/j"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(ReadFile(work + "/t/j/__base.json").find("\"table\": \"base\""), std::string::npos);
  EXPECT_NE(ReadFile(work + "/t/j/_bkit.json").find("{\"row\":\"0000\",\"word0\":\"0123\",\"word1\":\"4567\","
                                                    "\"value\":1.234}"),
            std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(splits), fs::directory_iterator()), 26) << "nothing beside the splits";
}

TEST_F(ExportCliTest, TheSplitsFolderTakesTablesOnlyWhenOutNamesIt) {
  ProgramRun run = Cli({"export", "31.d", "--strings", list, "--settings", settings}, splits);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "31.d - the current folder holds the splits: name the folder of the tables with --out\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(splits), fs::directory_iterator()), 26);

  // The same folder is accepted once --out spells it out, even as a relative path.
  run = Cli({"export", ".", "--strings", list, "--settings", settings, "--out", "."}, splits);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(splits + "/_bkit.csv"), bkit_csv);
}

TEST_F(ExportCliTest, BadInputGetsWhatConstructGives) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // behind "export" or "construct"
  } cases[] = {
      {"a missing split", {dir / "nowhere/31.d", "--strings", list}},
      {"a missing string list", {Split(31), "--strings", dir / "none.txt"}},
      {"a string list that is a folder", {Split(31), "--strings", splits}},
      {"an output folder behind a file", {Split(31), "--strings", list, "--out", list + "/x"}},
  };
  // Both commands get identical arguments, so comparing their messages needs no wording here; only
  // args[0] changes between the runs.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--settings", settings});
    args.insert(args.begin(), "construct");
    const ProgramRun construct = Cli(args);
    args[0] = "export";
    const ProgramRun exported = Cli(args);
    EXPECT_EQ(construct.code, 1) << c.what;
    EXPECT_EQ(exported.code, 1) << c.what;
    EXPECT_FALSE(exported.err.empty()) << c.what;
    EXPECT_EQ(exported.err, construct.err) << c.what;
  }
  // Comes after the loop because it damages the shared splits. Split 1 is exported before 19 is
  // reached, so its table must survive the failure.
  fs::remove(Split(19));
  ProgramRun run = Cli({"export", splits, "--strings", list, "--settings", settings, "--out", "o"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, Split(19) + " - File Open Error\n");
  EXPECT_EQ(ReadFile(work + "/o/_bkit.csv"), bkit_csv) << "the tables before stay complete";
}

TEST_F(ExportCliTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"export", splits, "--strings", list, "--format", "xml"},
      {"export", splits, "--strings", list, "--format"},
      {"export", splits},
      {"export", "--strings", list},
  };
  for (const auto& args : cases) {
    ProgramRun run = Cli(args);
    EXPECT_EQ(run.code, 2) << args.back();
    EXPECT_NE(run.err.find("export"), std::string::npos) << "the usage: " << run.err;
  }
  // Work is the default place for tables, so an empty folder shows that a usage error, exit code 2
  // rather than 1, stops the run before it writes there.
  EXPECT_TRUE(fs::is_empty(work));
}

}  // namespace
}  // namespace kestrin
