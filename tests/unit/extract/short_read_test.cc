// An input file that another program shortens while an action reads it:
// every action reports the read error it gives for any failed read of that
// file ("PATH - File Read Error"), never a crash, and says nothing of
// success. The shortening is played by the input layer's in-memory double:
// the file keeps the size it had when opened, and reads past its new end
// come short.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "construct/construct_run.h"
#include "diff/diff_report.h"
#include "diff/diff_run.h"
#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "extract/container.h"
#include "fields/split_table.h"
#include "pack/pack_container.h"
#include "tables/export_run.h"
#include "tables/import_run.h"
#include "support/fixtures.h"
#include "support/memory_input_files.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Bytes;
using testing::Container;
using testing::DevPiece;
using testing::DevRecord;
using testing::MemoryInputFiles;
using testing::TempDir;
using testing::Text;
using testing::WriteFile;
using testing::Wsdb;
using testing::WsdbString;

// Row-length callback shared by the jobs in this test. It answers 6 words, 12 bytes a row,
// whatever number it is asked about, so no case can fail in a lookup and hide the read error it
// waits for.
Status SixWords(int, int32_t* r) {
  *r = 6;
  return Status::Ok();
}

// Every category split: split 1 holds 2000 rows, so that its bytes come in
// more than one chunk; the others are empty.
void WriteSplits(const std::string& folder) {
  // A file is written for each entry of the table, the empty ones too, so a missing split can't
  // cause an open error in place of the read error under test.
  for (size_t i = 0; i < kSplitCount; ++i) {
    Bytes split;
    if (kSplitTable[i].number == 1) {
      // 2000 rows of 12 bytes make 24000 bytes. Cut at half its size, the file ends after 12000
      // bytes, behind row 1000. The factor 13 is odd, so the low byte runs through all 256 values
      // before it repeats.
      for (int r = 0; r < 2000 * 12; ++r) split.push_back(static_cast<uint8_t>(r * 13 + 1));
    }
    WriteFile(folder + PieceFileName(kSplitTable[i].number), split);
  }
}

// Folder arguments are joined to file names as they stand, so in must end with a separator. The
// string list stays empty; it and the row-length callback are handed over through the job, and the
// list lives until the run returns.
Status Construct(const std::string& in, const std::string& out) {
  LineList strings;
  ConstructJob job;
  job.base_split_path = in + "31.d";
  job.out_folder = out;
  job.result_name_base = "R";
  job.row_lengths = SixWords;
  job.strings = &strings;
  ByteBuffer split_data;
  return RunConstruct(job, &split_data);
}

// Serves twice: as the action under test, and in the test's set-up, where it writes the CSV table
// that the import cases read back. Both uses need the splits folder filled by WriteSplits first.
Status Export(const std::string& in, const std::string& out, TableFormat format) {
  LineList strings;
  ExportJob job;
  job.splits_folder = in;
  job.out_folder = out;
  job.format = format;
  job.row_lengths = SixWords;
  job.strings = &strings;
  ByteBuffer split_data;
  return RunExport(job, &split_data);
}

// Reads one table and the splits it belongs to, so a shortened file can be met on either side; the
// two import cases differ only in that. The report lines are dropped, since the status alone
// carries the error.
Status Import(const std::string& table, const std::string& splits) {
  ImportJob job;
  job.tables = {table};
  job.splits_folder = splits;
  job.row_lengths = SixWords;
  std::vector<std::string> report;
  return RunImport(job, &report);
}

// The pieces of c.dat packed like it.
Status Pack(const std::string& in, const std::string& out) {
  // Reads c.dat as the template and the files under pieces as content. The same function therefore
  // serves two cases, with one or the other cut short.
  PackRequest request;
  request.splits = in + "pieces";
  request.like = in + "c.dat";
  request.out_folder = out;
  return PackContainer(request);
}

// A comparison's report that takes everything and keeps nothing.
class IgnoredReport : public DiffReport {
 public:
  // Each callback answers Ok, so a failing status from Diff can't stem from the report and must
  // come from the comparison itself.
  Status Begin(const std::string&, const std::string&) override { return Status::Ok(); }
  Status BeginPiece(const PieceDiff&) override { return Status::Ok(); }
  Status Row(const PieceDiff&, const RowDiff&) override { return Status::Ok(); }
  Status EndPiece(const PieceDiff&, const DiffCounts&) override { return Status::Ok(); }
  Status String(const StringDiff&) override { return Status::Ok(); }
  Status Finish(const DiffSummary&) override { return Status::Ok(); }
};

// The pieces of c.dat against c.dat.
Status Diff(const std::string& in, const std::string&) {
  // The second parameter is unnamed because a comparison writes no output here; it is kept so that
  // the function fits Case::run.
  DiffJob job;
  job.old_path = in + "pieces";
  job.new_path = in + "c.dat";
  job.row_lengths = SixWords;
  IgnoredReport report;
  DiffSummary summary;
  return RunDiff(job, &report, &summary);
}

// One action with one damaged input. The path in shortened is relative to the input folder, and
// run gets both folders with a trailing slash.
struct Case {
  const char* name;
  const char* shortened;  // the file that comes short, in the input folder
  std::function<Status(const std::string& in, const std::string& out)> run;
  const char* expected;  // the message, with IN for the input folder
};

TEST(ShortReadTest, EveryActionReportsTheReadErrorOfTheFileThatCameShort) {
  // The pieces hold 8000 bytes, so half the file is still at least 4000 bytes. The type mark at
  // the start stays readable and the failure comes from a later read, not from the type test.
  const Bytes container = Container({Text(std::string(3000, 'a')), Text(std::string(5000, 'b'))});
  const Bytes texts = Container({DevPiece(2, {DevRecord(std::string(200, 'A')), DevRecord("Beta")}),
                                 DevPiece(1, {DevRecord(std::string(3000, 'G'))})});
  std::vector<Bytes> strings;
  // 400 strings of at least six characters come to 2400 or more. Half the database therefore
  // reaches well past the first window of 512 bytes, and the early reads succeed.
  for (int i = 0; i < 400; ++i) strings.push_back(WsdbString("name " + std::to_string(i)));
  const Bytes database = Wsdb(strings);
  // Builds the split action for a given buffer. The pointer is captured by value, so the returned
  // function outlives this call, but the buffer itself must live as long as the cases do.
  auto split = [](ByteBuffer* data) {
    return [data](const std::string& in, const std::string& out) {
      return SplitContainer(in + "c.dat", out, SixWords, data);
    };
  };
  // Shared by the cases that keep the source's bytes. It is declared ahead of the table because
  // the entries hold its address or a reference to it.
  ByteBuffer kept;
  WindowedRun small;
  small.window = 512;  // the file comes short in a later window
  const Case cases[] = {
      {"split", "c.dat", split(nullptr), "IN/c.dat - File Read Error"},
      {"split, bytes kept", "c.dat", split(&kept), "IN/c.dat - File Read Error"},
      {"devtext", "t.dat",
       [&](const std::string& in, const std::string& out) { return ExtractDevTexts(in + "t.dat", out, nullptr, nullptr, small); },
       "IN/t.dat - File Read Error"},
      {"devtext, bytes kept", "t.dat",
       [&](const std::string& in, const std::string& out) { return ExtractDevTexts(in + "t.dat", out, &kept); },
       "IN/t.dat - File Read Error"},
      {"strings", "s.dat",
       [&](const std::string& in, const std::string& out) {
         // The list's path and lines are results the action has to deliver somewhere; they are
         // dropped here, since only the status counts.
         std::string list_path;
         LineList lines;
         return ExtractStringDatabase(in + "s.dat", out, nullptr, &list_path, &lines, small);
       },
       "IN/s.dat - File Read Error"},
      {"strings, bytes kept", "s.dat",
       [&](const std::string& in, const std::string& out) {
         std::string list_path;
         LineList lines;
         return ExtractStringDatabase(in + "s.dat", out, &kept, &list_path, &lines);
       },
       "IN/s.dat - File Read Error"},
      {"construct", "splits/01.d", [](const std::string& in, const std::string& out) { return Construct(in + "splits/", out); },
       "IN/splits/01.d - File Read Error"},
      {"export csv", "splits/01.d",
       [](const std::string& in, const std::string& out) { return Export(in + "splits/", out, TableFormat::kCsv); },
       "IN/splits/01.d - File Read Error"},
      {"export json", "splits/01.d",
       [](const std::string& in, const std::string& out) { return Export(in + "splits/", out, TableFormat::kJson); },
       "IN/splits/01.d - File Read Error"},
      {"import, the table", "tables/_bkit.csv",
       [](const std::string& in, const std::string&) { return Import(in + "tables/_bkit.csv", in + "splits/"); },
       "IN/tables/_bkit.csv - File Read Error\nNo split was changed."},
      {"import, the split", "splits/01.d",
       [](const std::string& in, const std::string&) { return Import(in + "tables/_bkit.csv", in + "splits/"); },
       "IN/tables/_bkit.csv: IN/splits/01.d - File Read Error\nNo split was changed."},
      {"pack, the template", "c.dat",
       Pack,
       "IN/c.dat - File Read Error"},
      {"pack, a piece", "pieces/02.d",
       Pack,
       "IN/pieces/02.d - File Read Error"},
      {"diff, a container", "c.dat", Diff, "IN/c.dat - File Read Error"},
      {"diff, a piece", "pieces/02.d", Diff, "IN/pieces/02.d - File Read Error"},
  };
  // Each case builds its own folders, so neither outputs nor a shortened file carry over to the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string in = dir / "in", out = dir / "out/";
    fs::create_directories(in + "/splits");
    fs::create_directories(in + "/tables");
    fs::create_directories(in + "/pieces");
    fs::create_directories(out);
    WriteFile(in + "/c.dat", container);
    WriteFile(in + "/t.dat", texts);
    WriteFile(in + "/s.dat", database);
    WriteSplits(in + "/splits/");
    // The pieces and the tables are made from the full files, so this must come before the double
    // is set up; otherwise the set-up could fail instead of the action.
    ASSERT_TRUE(SplitContainer(in + "/c.dat", in + "/pieces/", SixWords, nullptr).ok());
    ASSERT_TRUE(Export(in + "/splits/", in + "/tables/", TableFormat::kCsv).ok());

    const std::string shortened = in + "/" + c.shortened;
    // The size is taken from the file on disk, and half of it is what the double will still
    // deliver: 12000 of 24000 bytes for splits/01.d.
    const size_t size = static_cast<size_t>(fs::file_size(shortened));
    MemoryInputFiles files;
    ASSERT_TRUE(files.Shorten(shortened, size / 2));
    const Status status = c.run(in + "/", out);
    EXPECT_GT(files.opens(shortened), 0) << "the file was read past the double";
    std::string expected = c.expected;
    // Replaces each IN, not just the first: the message for a short split during import names both
    // the table and the split.
    for (size_t at; (at = expected.find("IN")) != std::string::npos;) expected.replace(at, 2, in);
    // A short read is an ordinary message, not the fatal kind that a lack of memory gives.
    EXPECT_EQ(status.kind(), Status::Kind::kMessage);
    // The separators as the program joined the path (on Windows '\\').
    EXPECT_EQ(MemoryInputFiles::Key(status.message()), MemoryInputFiles::Key(expected));
  }
}

}  // namespace
}  // namespace kestrin
