// The workbook export: every sheet holds what the CSV table of its split
// holds, an untouched workbook imports without changing a byte, the same
// splits give the same bytes, and a table too long for a sheet or a file
// that can't be written is refused without leaving a file behind.
#include "tables/workbook_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "extract/container.h"
#include "fields/field_kind.h"
#include "fields/row_length_fit.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "tables/csv_reader.h"
#include "tables/export_run.h"
#include "tables/import_run.h"
#include "tables/table_format.h"
#include "tables/value_parser.h"
#include "tables/workbook_cells.h"
#include "tables/workbook_reader.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Builds a folder with one file of pseudo-random rows per split, exports it as a workbook and
// checks the result from several sides. The same folder is exported as CSV and compared cell by
// cell, imported again to see that the split files stay as they were, and exported twice to
// compare the bytes. The failure tests check the message, and one also checks what is left in the
// output folder. The row lengths and the string list are shared by the export and the import,
// which must agree on them to find the same fields.
class WorkbookExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(in);
    fs::create_directories(out);
    // Names that need care: Latin-1 letters, an inner control character, a
    // text that looks like a workbook's own escape, markup characters.
    strings.SetText(std::string("Zefiro\r\nAltura \xE9t\xE9\r\nA\x01" "B\r\n_x0041_ & <b>\r\n  Corsa  \r\n"));
    // The standard fixes this generator's output for a given seed, so a failure comes back with
    // the same bytes on each run and platform.
    std::mt19937 random(7);
    for (size_t i = 0; i < kSplitCount; ++i) {
      const SplitInfo& split = kSplitTable[i];
      // The length counts words of two bytes, hence the factor of 2 where the file is sized.
      const int32_t length = LayoutRowLength(split);
      lengths[split.number] = length;
      // 40 rows and a few bytes past the last one.
      Bytes bytes(static_cast<size_t>(2 * length * 40 + 3));
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
      // Name indexes point at the list (and past it) now and then.
      for (size_t at = 0; at + 1 < bytes.size(); at += 7) bytes[at + 1] = random() % 3 == 0 ? 0 : bytes[at + 1];
      WriteFile(in + PieceFileName(split.number), bytes);
    }
  }

  // The callback looks into the map when it is called, not when it is made, so a test may change a
  // length first. It holds a pointer to the fixture and mustn't outlive it. A split that isn't in
  // the map gets a length of 6 instead of an error.
  RowLengthLookup Lengths() {
    return [this](int n, int32_t* length) {
      auto found = lengths.find(n);
      *length = found == lengths.end() ? 6 : found->second;
      return Status::Ok();
    };
  }

  // Hands the status back without asserting, so the tests of refusals can read its message.
  Status ExportWorkbook(const std::string& path) {
    WorkbookExportJob job;
    job.splits_folder = in;
    job.path = path;
    job.row_lengths = Lengths();
    job.strings = &strings;
    job.version = "9.8.7";
    return RunWorkbookExport(job);
  }

  // Declared before the two paths, because members are initialized in this order and both are
  // built from it. The paths end in a slash, as file names are simply appended to them.
  TempDir dir;
  std::string in = dir / "in/";
  std::string out = dir / "out/";
  std::map<int, int32_t> lengths;
  LineList strings;
};

TEST_F(WorkbookExportTest, SheetsHoldWhatTheCsvTablesHold) {
  ASSERT_TRUE(ExportWorkbook(out + "R.xlsx").ok());
  ExportJob csv;
  csv.splits_folder = in;
  csv.out_folder = out;
  csv.row_lengths = Lengths();
  csv.strings = &strings;
  ByteBuffer data;
  ASSERT_TRUE(RunExport(csv, &data).ok());

  WorkbookReader reader;
  ASSERT_TRUE(reader.Open(out + "R.xlsx").ok());
  // One sheet per split in table order, then the info sheet. The loop below relies on this when it
  // uses the split's index as the sheet's index.
  ASSERT_EQ(reader.sheets().size(), kSplitCount + 1);
  EXPECT_EQ(reader.sheets().back(), kWorkbookInfoSheet);
  for (size_t s = 0; s < kSplitCount; ++s) {
    const SplitInfo& split = kSplitTable[s];
    SCOPED_TRACE(TableName(split));
    EXPECT_EQ(reader.sheets()[s], TableName(split));
    const std::string text = ReadFile(out + TableFileName(split, TableFormat::kCsv));
    CsvReader csv_reader(text);
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> values;
    while (csv_reader.Next(&values) == CsvReader::Step::kRecord) records.push_back(values);

    const std::vector<const Field*> fields = TableFields(split);
    size_t row = 0;
    ASSERT_TRUE(reader
                    .ReadSheet(s,
                               [&](uint32_t at, const std::vector<WorkbookCell>& cells) {
                                 // Sheet rows count from one and records from zero; a skipped or
                                 // repeated row shows up here.
                                 EXPECT_EQ(at, row + 1);
                                 // A sheet with more rows than the CSV makes at() throw instead of
                                 // reading past the end. The count after the sheet catches one
                                 // with fewer.
                                 const std::vector<std::string>& expected = records.at(row);
                                 // An empty text is no cell at all.
                                 std::vector<const WorkbookCell*> by_column(expected.size(), nullptr);
                                 for (const WorkbookCell& cell : cells) {
                                   EXPECT_LT(cell.column, expected.size());
                                   // The expectation above doesn't stop the test, so this check
                                   // keeps the write within the vector.
                                   if (cell.column < expected.size()) by_column[cell.column] = &cell;
                                 }
                                 for (size_t c = 0; c < expected.size(); ++c) {
                                   const WorkbookCell* cell = by_column[c];
                                   if (cell == nullptr) {
                                     EXPECT_EQ(expected[c], "") << "row " << at << " column " << c;
                                     continue;
                                   }
                                   if (row == 0) {
                                     EXPECT_EQ(cell->text, expected[c]);
                                     continue;
                                   }
                                   const Field& field = *fields[c];
                                   const bool number = CellTypeOf(field) == CellType::kNumber;
                                   EXPECT_EQ(cell->type == WorkbookCell::Type::kNumber, number) << field.name;
                                   if (!number) {
                                     EXPECT_EQ(cell->text, expected[c]) << field.name << " row " << at;
                                     continue;
                                   }
                                   // The same value, whatever digits the number is stored with.
                                   const CellReading reading = ReadCell(field, *cell, expected[c]);
                                   EXPECT_TRUE(reading.ok) << field.name << ": " << reading.why;
                                   // The two start out different, so if neither parse sets its
                                   // value they don't compare as equal.
                                   int64_t from_cell = 0, from_csv = 1;
                                   const ValueParser parser(field);
                                   EXPECT_TRUE(parser.Parse(reading.text, &from_cell).ok()) << reading.text;
                                   EXPECT_TRUE(parser.Parse(expected[c], &from_csv).ok()) << expected[c];
                                   EXPECT_EQ(from_cell, from_csv) << field.name << " '" << cell->text << "'";
                                 }
                                 // The continues above belong to the loop over the columns, so the
                                 // header row is counted here too.
                                 ++row;
                                 return true;
                               })
                    .ok());
    EXPECT_EQ(row, records.size());
  }
}

TEST_F(WorkbookExportTest, AnUntouchedWorkbookImportsWithoutChangingAByte) {
  ASSERT_TRUE(ExportWorkbook(out + "R.xlsx").ok());
  // Taken before the import, which writes into this same folder. The listing maps each file's name
  // to its content, so a changed byte, a new file and a missing one all show.
  std::map<std::string, std::string> before = testing::Listing(in);
  ImportJob job;
  job.tables = {out + "R.xlsx"};
  job.splits_folder = in;
  job.row_lengths = Lengths();
  job.strings = &strings;
  size_t tables = 0;
  job.imported_tables = &tables;
  std::vector<std::string> report;
  const Status status = RunImport(job, &report);
  ASSERT_TRUE(status.ok()) << status.message();
  // The info sheet isn't counted as a table.
  EXPECT_EQ(tables, kSplitCount);
  EXPECT_EQ(testing::Listing(in), before);
  for (const std::string& line : report) {
    if (line.find("rows into") != std::string::npos) {
      // The comma and blank before the 0 matter: without them "10 values changed" would match as
      // well.
      EXPECT_NE(line.find(", 0 values changed"), std::string::npos) << line;
    }
  }
}

// The two files differ in name, so nothing in a workbook may depend on the path it is written to.
TEST_F(WorkbookExportTest, TheSameSplitsGiveTheSameBytes) {
  ASSERT_TRUE(ExportWorkbook(out + "a.xlsx").ok());
  ASSERT_TRUE(ExportWorkbook(out + "b.xlsx").ok());
  EXPECT_EQ(ReadFile(out + "a.xlsx"), ReadFile(out + "b.xlsx"));
}

TEST_F(WorkbookExportTest, ATableTooLongForASheetIsRefusedAndNothingIsLeft) {
  // One word per row: a sheet's rows and one more.
  lengths[19] = 1;
  // At two bytes a row this makes kSheetRowLimit rows, 1048576. The header takes one row of the
  // sheet, which leaves room for 1048575, so the table is too long by exactly one.
  WriteFile(in + "19.d", Bytes(2 * kSheetRowLimit, 0));
  // An older workbook already stands at the target, to show that a refused export doesn't destroy
  // it.
  WriteFile(out + "R.xlsx", std::string("the older workbook"));
  const Status status = ExportWorkbook(out + "R.xlsx");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message(), in + "19.d: 1048576 rows: more than a sheet holds (1048575 below its header); "
                                   "export this table as CSV or JSON");
  // Comparing the whole listing proves two things: the older file keeps its content, and no partly
  // written file stays beside it.
  EXPECT_EQ(testing::Listing(out), (std::map<std::string, std::string>{{"R.xlsx", "the older workbook"}}));
}

TEST_F(WorkbookExportTest, AWorkbookThatCantBeWrittenIsAFailure) {
  // SetUp creates just the in and out folders, so this path has no folder to hold the file and
  // creating it fails.
  const std::string path = dir / "no such folder/R.xlsx";
  const Status status = ExportWorkbook(path);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message(), path + " - File Creation Error");
}

}  // namespace
}  // namespace kestrin
