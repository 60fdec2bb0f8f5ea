// Outputs that can't be written, for every action: an output folder that is
// missing, one that lies behind a regular file, one without write access,
// and an output file without write access behind complete earlier ones
// (for the export, in each format).
// Each failure names the file concerned, nothing is reported as success, and
// the files written before stay complete.
//
// Tests run as root in CI, where access rights don't bite; the cases that
// need them run in a child process that gives up root first.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "construct/construct_run.h"
#include "fields/split_table.h"
#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "tables/export_run.h"
#include "support/fixtures.h"
#include "support/run_without_root.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Bytes;
using testing::Container;
using testing::DevPiece;
using testing::DevRecord;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using testing::Wsdb;
using testing::WsdbString;

// One action with its inputs ready in a folder of their own.
struct Action {
  const char* name;
  // Takes the output folder with its trailing slash, since file names are simply appended. The
  // buffers are made inside each call, so runs share nothing but the input files.
  std::function<Status(const std::string& out)> run;
  const char* first_output;   // the first file the action creates
  // Null for an action that creates a single file; the test then blocks first_output instead.
  const char* second_output;  // a file created after complete earlier ones
  // Names are relative to the output folder. These files must hold exactly this content after
  // second_output has failed.
  std::vector<std::pair<std::string, std::string>> earlier;  // name, full content
};

// Writes the inputs of all actions into the folder in, which must exist and end in a slash. The
// closures copy the path, so they outlive this call, but they read the files when they run, so the
// folder has to stay until then.
std::vector<Action> Actions(const std::string& in) {
  std::vector<Action> actions;
  // Two pieces are needed so that 02.d comes after both files of a finished piece.
  WriteFile(in + "data.dat", Container({B({1, 2, 3, 4}), B({5, 6})}));
  actions.push_back({"split",
                     [in](const std::string& out) {
                       ByteBuffer data;
                       return SplitContainer(
                           in + "data.dat", out, [](int, int32_t* r) { *r = 6; return Status::Ok(); }, &data);
                     },
                     "01.d",
                     "02.d",
                     {{"01.d", "\x01\x02\x03\x04"}, {"01.txt", "0102 0304\r\n"}}});

  WriteFile(in + "dev.dat", Container({DevPiece(1, {DevRecord("Alpha")}), DevPiece(1, {DevRecord("Beta")})}));
  // The text file is created after the .d file of the same piece, so the first piece is enough to
  // have a complete earlier output. The expected bytes contain zeros and are given with their
  // length of 9. The literal is split before "Alpha" because a hex escape would otherwise take the
  // A as another digit.
  actions.push_back({"devtext",
                     [in](const std::string& out) {
                       ByteBuffer data;
                       return ExtractDevTexts(in + "dev.dat", out, &data);
                     },
                     "01.d",
                     "01.txt",
                     {{"01.d", std::string("\x01\x00\x05" "Alpha\x00", 9)}}});

  WriteFile(in + "strings.dat", Wsdb({WsdbString("Alpha"), WsdbString("Beta")}));
  // The list is the only output, so there is no second file and nothing earlier to compare.
  actions.push_back({"strings",
                     [in](const std::string& out) {
                       ByteBuffer data;
                       std::string list_path;
                       LineList lines;
                       return ExtractStringDatabase(in + "strings.dat", out, &data, &list_path, &lines);
                     },
                     "strings.dat.txt",
                     nullptr,
                     {}});

  // Construct: split 1 has one row, every other split is empty.
  for (size_t i = 0; i < kSplitCount; ++i) {
    const std::string name = testing::PieceName(kSplitTable[i].number);
    // The row is 12 bytes, or 6 words, low byte first: 23 01 reads as 0123 and 67 45 as 4567. D2
    // 04 00 00 is 1234, which is shown as 1.234 with the scale of 0.001. The final 7 turns up
    // again as 07 00 in R.p1.
    WriteFile(in + name, kSplitTable[i].number == 1 ? B({0x23, 0x01, 0x67, 0x45, 0xD2, 0x04, 0, 0, 7, 0, 0, 0})
                                                    : Bytes());
  }
  // R.ini is created first; _bkit.txt and R.p1 are complete by the time _bcontr.txt is opened.
  // R.p1 holds zero bytes, so its 16 bytes are given with a length.
  actions.push_back({"construct",
                     [in](const std::string& out) {
                       LineList strings;
                       ConstructJob job;
                       // Only this split is named, yet the row of split 1 reaches the outputs: the
                       // other splits are found by way of this path.
                       job.base_split_path = in + "31.d";
                       job.out_folder = out;
                       job.result_name_base = "R";
                       job.row_lengths = [](int, int32_t* r) { *r = 6; return Status::Ok(); };
                       // The job keeps just a pointer, so strings has to live until RunConstruct
                       // returns.
                       job.strings = &strings;
                       ByteBuffer split_data;
                       return RunConstruct(job, &split_data);
                     },
                     "R.ini",
                     "_bcontr.txt",
                     {{"_bkit.txt", "0000 0123 4567   1.234\r\n"},
                      {"R.p1", std::string("\x00\x00\x23\x01\x67\x45\x07\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16)}}});
  // Export of the same splits, in each format.
  for (const TableFormat format : {TableFormat::kCsv, TableFormat::kJson}) {
    const bool csv = format == TableFormat::kCsv;
    // Reads the split files written for the construct action, so that loop must come first. The
    // format is captured by value because the loop variable is gone when the action runs. The
    // second table is created even though its split is empty, which is what lets it be the blocked
    // file.
    actions.push_back({csv ? "export csv" : "export json",
                       [in, format](const std::string& out) {
                         LineList strings;
                         ExportJob job;
                         job.splits_folder = in;
                         job.out_folder = out;
                         job.format = format;
                         job.row_lengths = [](int, int32_t* r) { *r = 6; return Status::Ok(); };
                         job.strings = &strings;
                         ByteBuffer split_data;
                         return RunExport(job, &split_data);
                       },
                       csv ? "_bkit.csv" : "_bkit.json",
                       csv ? "_bcontr.csv" : "_bcontr.json",
                       {{csv ? "_bkit.csv" : "_bkit.json",
                         csv ? "row,word0,word1,value\r\n0000,0123,4567,1.234\r\n"
                             : "{\r\n  \"split\": 1,\r\n  \"table\": \"bkit\",\r\n  \"row_length\": 6,\r\n"
                               "  \"fields\": [\r\n"
                               "    {\"name\":\"row\",\"offset\":-1,\"width\":\"none\",\"shown\":\"rownumber\",\"derived\":true},\r\n"
                               "    {\"name\":\"word0\",\"offset\":0,\"width\":\"word\",\"shown\":\"hex\",\"derived\":false},\r\n"
                               "    {\"name\":\"word1\",\"offset\":2,\"width\":\"word\",\"shown\":\"hex\",\"derived\":false},\r\n"
                               "    {\"name\":\"value\",\"offset\":4,\"width\":\"int32\",\"shown\":\"scaled\",\"derived\":false,"
                               "\"scale\":0.001,\"bias\":0.0,\"decimals\":3}\r\n  ],\r\n"
                               "  \"rows\": [\r\n    {\"row\":\"0000\",\"word0\":\"0123\",\"word1\":\"4567\",\"value\":1.234}\r\n"
                               "  ]\r\n}\r\n"}}});
  }
  return actions;
}

// The tests call Actions(in) once each and run the result against output folders of their own
// making, beside the input folder.
class WriteFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(in); }

  // No file at all in out (when it exists).
  static void ExpectNothingWritten(const std::string& out, const std::string& what) {
    // With the error code the file system calls report problems without throwing, and a folder
    // that doesn't exist passes as nothing written.
    std::error_code ec;
    if (!fs::is_directory(out, ec)) return;
    EXPECT_TRUE(fs::is_empty(out, ec)) << what;
  }

  TempDir dir;
  std::string in = dir / "in/";
};

TEST_F(WriteFailureTest, AnOutputFolderThatIsMissingOrBehindAFile) {
  WriteFile(dir / "plain.txt", std::string("a file, not a folder"));
  // A missing folder, one whose parent is missing too, and a path that treats a regular file as a
  // folder. The inputs are only read, so one set serves all three.
  const std::string outs[] = {dir / "missing/", dir / "missing/deeper/", dir / "plain.txt/"};
  for (const Action& action : Actions(in)) {
    for (const std::string& out : outs) {
      const std::string what = std::string(action.name) + " into " + out;
      const Status status = action.run(out);
      EXPECT_EQ(status.kind(), Status::Kind::kMessage) << what;
      EXPECT_EQ(status.message(), out + action.first_output + " - File Creation Error") << what;
    }
  }
  // Covers missing/deeper as well, which couldn't exist without its parent.
  EXPECT_FALSE(fs::exists(dir / "missing")) << "no action makes its output folder";
  EXPECT_EQ(ReadFile(dir / "plain.txt"), "a file, not a folder");
}

TEST_F(WriteFailureTest, AnOutputFolderWithoutWriteAccess) {
#ifdef _WIN32
  GTEST_SKIP() << "folder access rights are POSIX ones here";
#else
  for (const Action& action : Actions(in)) {
    const std::string out = dir / (std::string("locked-") + action.name + "/");
    fs::create_directories(out);
    // Without write permission no entry can be added to the folder. Read and execute stay, so that
    // paths in it resolve and it can still be listed by the check below.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The action runs in a child process, so its result is only available through the outcome, and
    // the files it leaves are checked from here.
    const testing::ChildOutcome outcome = testing::RunWithoutRoot([&] { return action.run(out); });
    ASSERT_TRUE(outcome.ran) << action.name;
    EXPECT_EQ(outcome.kind, Status::Kind::kMessage) << action.name;
    EXPECT_EQ(outcome.message, out + action.first_output + " - File Creation Error") << action.name;
    ExpectNothingWritten(out, action.name);
  }
#endif
}

TEST_F(WriteFailureTest, AnOutputFileWithoutWriteAccessAfterCompleteOnes) {
#ifdef _WIN32
  GTEST_SKIP() << "file access rights are POSIX ones here";
#else
  for (const Action& action : Actions(in)) {
    // Falls back to the only file for an action without a second output; its list of earlier files
    // is empty, so the loop at the end checks nothing for it.
    const char* blocked = action.second_output ? action.second_output : action.first_output;
    const std::string out = dir / (std::string("out-") + action.name + "/");
    fs::create_directories(out);
    // The child has given up root and may not own the folder, so it needs write access to create
    // the earlier outputs.
    fs::permissions(out, fs::perms::all);
    WriteFile(out + blocked, std::string("from an earlier run"));
    // Only this file is read-only, while the folder stays writable. A program could therefore
    // still delete and recreate it, and the content check below shows that the old file was left
    // alone.
    fs::permissions(out + blocked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const testing::ChildOutcome outcome = testing::RunWithoutRoot([&] { return action.run(out); });
    ASSERT_TRUE(outcome.ran) << action.name;
    EXPECT_EQ(outcome.kind, Status::Kind::kMessage) << action.name;
    EXPECT_EQ(outcome.message, out + blocked + " - File Creation Error") << action.name;
    EXPECT_EQ(ReadFile(out + blocked), "from an earlier run") << action.name;
    // Compares whole contents, so an earlier output that was cut short or never flushed would be
    // noticed as well as a missing one.
    for (const auto& [name, content] : action.earlier) {
      EXPECT_EQ(ReadFile(out + name), content) << action.name << ": " << name;
    }
  }
#endif
}

}  // namespace
}  // namespace kestrin
