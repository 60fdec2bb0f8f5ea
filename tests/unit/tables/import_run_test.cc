// The import run: tables as the export writes them go back into their
// splits byte for byte; an edited cell changes exactly its field's bytes;
// every refusal is listed with its place and reason and leaves every split
// as it was, as does a failure of any write or rename.
#include "tables/import_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "text/field_text.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "support/file_ops_doubles.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::FailingOps;
using testing::FullDiskOps;
using testing::Listing;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string Latin1AsUtf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The table of a split as the export writes it in CSV.
std::string ExportCsv(int number, int row_length, const Bytes& split, const LineList* strings = nullptr) {
  const SplitInfo& info = *FindSplit(number);
  const std::vector<const Field*> fields = TableFields(info);
  std::string csv;
  for (size_t i = 0; i < fields.size(); ++i) csv += (i ? "," : "") + std::string(fields[i]->name);
  csv += "\r\n";
  const ByteReader data(split.data(), split.size());
  const size_t rows = (split.size() / 2) / static_cast<size_t>(row_length);
  for (size_t r = 0; r < rows; ++r) {
    RowView view;
    view.row = data.From(r * 2 * static_cast<size_t>(row_length));
    view.number = r;
    view.strings = strings;
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string text = Latin1AsUtf8(ValueText(*fields[i], view));
      if (text.find_first_of(",\"\r\n") != std::string::npos) {
        std::string quoted = "\"";
        for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        text = quoted + "\"";
      }
      csv += (i ? "," : "") + text;
    }
    csv += "\r\n";
  }
  return csv;
}

// The table of a split as the export writes it in JSON (the field list
// shortened: the import doesn't read it).
std::string ExportJson(int number, int row_length, const Bytes& split, const LineList* strings = nullptr) {
  const SplitInfo& info = *FindSplit(number);
  const std::vector<const Field*> fields = TableFields(info);
  std::string json = "{\n  \"split\": " + std::to_string(number) + ",\n  \"table\": \"" + TableName(info) +
                     "\",\n  \"row_length\": " + std::to_string(row_length) +
                     ",\n  \"fields\": [],\n  \"rows\": [\n";
  const ByteReader data(split.data(), split.size());
  const size_t rows = (split.size() / 2) / static_cast<size_t>(row_length);
  for (size_t r = 0; r < rows; ++r) {
    RowView view;
    view.row = data.From(r * 2 * static_cast<size_t>(row_length));
    view.number = r;
    view.strings = strings;
    json += "    {";
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string text = Latin1AsUtf8(ValueText(*fields[i], view));
      json += (i ? ", \"" : "\"") + std::string(fields[i]->name) + "\": ";
      json += ValueFormOf(*fields[i]) == ValueForm::kNumber ? text : "\"" + text + "\"";
    }
    json += r + 1 < rows ? "},\n" : "}\n";
  }
  return json + "  ]\n}\n";
}

std::vector<std::string> Lines(const std::string& text, const std::string& end = "\r\n") {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t next; (next = text.find(end, at)) != std::string::npos; at = next + end.size()) {
    lines.push_back(text.substr(at, next - at));
  }
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  size_t at = 0;
  for (size_t next; (next = line.find(',', at)) != std::string::npos; at = next + 1) {
    cells.push_back(line.substr(at, next - at));
  }
  cells.push_back(line.substr(at));
  return cells;
}

// The CSV with the cell of column in data row (0 = the first after the
// header) set to text. The fixtures' cells hold no commas.
std::string WithCell(const std::string& csv, size_t row, const std::string& column, const std::string& text) {
  std::vector<std::string> lines = Lines(csv);
  const std::vector<std::string> header = Cells(lines[0]);
  std::vector<std::string> cells = Cells(lines[row + 1]);
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == column) cells[i] = text;
  }
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
  lines[row + 1] = line;
  return Joined(lines);
}

std::string CellOf(const std::string& csv, size_t row, const std::string& column) {
  const std::vector<std::string> lines = Lines(csv);
  const std::vector<std::string> header = Cells(lines[0]);
  const std::vector<std::string> cells = Cells(lines[row + 1]);
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == column) return cells[i];
  }
  return "?";
}

// Split 5 (weight reduction, value column): 3 rows of 6 words.
//   0 word0, 2 word1, 4 value (int32, thousandths), 8 wr (word, tenths),
//   10 ofs0A (byte), 11 state (byte)
Bytes WeightSplit() {
  Bytes b;
  const uint8_t rows[3][12] = {
      {0x00, 0x05, 0x00, 0x00, 0x50, 0xC3, 0x00, 0x00, 0x30, 0x00, 0x02, 0x01},
      {0x01, 0x05, 0x00, 0x00, 0xBC, 0x34, 0x00, 0x00, 0xE8, 0x03, 0xFF, 0x02},
      {0x05, 0x1E, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x03},
  };
  for (const auto& row : rows) b.insert(b.end(), row, row + 12);
  b.push_back(0x77);  // an odd byte behind the last row stays as it is
  return b;
}

// Split 7 (engines): 2 rows of 28 words. Names at 4, 6, 8; displacement
// code at 44; ps at 46; rpm/10 at 48; torque at 50; text at 52; 54 a byte.
Bytes EngineSplit() {
  Bytes b(2 * 56, 0);
  auto word = [&](size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  for (size_t r = 0; r < 2; ++r) {
    const size_t s = r * 56;
    word(s + 0, static_cast<uint16_t>(0x0700 + r));
    word(s + 4, static_cast<uint16_t>(1 + r));
    word(s + 6, 3);
    word(s + 8, 4);
    word(s + 44, static_cast<uint16_t>(1796 + r));
    word(s + 46, static_cast<uint16_t>(140 + 10 * r));
    word(s + 48, 640);
    word(s + 50, 172);
    word(s + 52, 5);
    b[s + 54] = 30;
  }
  return b;
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    splits = dir.path() + "splits/";
    fs::create_directories(splits);
    WriteFile(splits + "05.d", WeightSplit());
    WriteFile(splits + "07.d", EngineSplit());
    strings.SetText(list_text);
    list_path = dir / "list.txt";
    WriteFile(list_path, list_text);
    weight_csv = ExportCsv(5, 6, WeightSplit());
    engine_csv = ExportCsv(7, 28, EngineSplit(), &strings);
  }

  // Writes each (name, text) as a table file and imports them all.
  Status Import(const std::vector<std::pair<std::string, std::string>>& tables, FileOps* ops = nullptr,
                size_t max_problems = 100) {
    ImportJob job;
    for (const auto& [name, text] : tables) {
      WriteFile(dir / name, text);
      job.tables.push_back(dir / name);
    }
    job.splits_folder = splits;
    job.row_lengths = [this](int n, int32_t* length) {
      *length = n == 7 ? 28 : n == 5 ? weight_row_length : 6;
      return Status::Ok();
    };
    job.strings_path = with_strings ? list_path : std::string();
    job.dry_run = dry_run;
    job.accept_suspect_columns = accept_suspect;
    job.file_ops = ops;
    job.max_problems = max_problems;
    report.clear();
    return RunImport(job, &report);
  }

  // The import fails with exactly these problem lines, and no file in the
  // splits' folder changed.
  void ExpectRefused(const std::vector<std::pair<std::string, std::string>>& tables,
                     const std::vector<std::string>& problems) {
    const auto before = Listing(splits);
    const Status status = Import(tables);
    ASSERT_FALSE(status.ok());
    std::vector<std::string> expected;
    for (const std::string& p : problems) expected.push_back(p);
    expected.push_back("No split was changed.");
    EXPECT_EQ(Lines(status.message(), "\n"), expected);
    EXPECT_EQ(Listing(splits), before);
    EXPECT_EQ(ReadFile(list_path), list_text);
  }

  TempDir dir;
  std::string splits;
  const std::string list_text = "Alpha\r\nBeta\r\nGamma\r\nDelta\r\nEps\xE9lon\r\n High revs \r\n";
  LineList strings;
  std::string list_path;
  bool with_strings = true;
  bool dry_run = false;
  bool accept_suspect = false;
  int weight_row_length = 6;
  std::string weight_csv, engine_csv;
  std::vector<std::string> report;
};

TEST_F(ImportTest, AnUneditedTableLeavesItsSplitByteForByte) {
  const auto before = Listing(splits);
  ASSERT_TRUE(Import({{"_wr.csv", weight_csv}, {"_engine.csv", engine_csv}}).ok());
  EXPECT_EQ(Listing(splits), before);
  EXPECT_EQ(report, (std::vector<std::string>{dir / "_wr.csv: 3 rows into " + splits + "05.d, 0 values changed",
                                              dir / "_engine.csv: 2 rows into " + splits + "07.d, 0 values changed"}));
}

// Each edit changes the bytes of its field in its row, and nothing else.
TEST_F(ImportTest, AnEditedCellChangesExactlyItsFieldsBytes) {
  struct Edit {
    size_t row;
    const char* column;
    const char* text;
    size_t at;       // first byte of the field in the split
    Bytes bytes;     // its new bytes
  };
  const Edit edits[] = {
      {0, "state", "9", 11, {0x09}},
      {1, "wr", "12.5", 12 + 8, {0x7D, 0x00}},
      {2, "value", "-1.5", 24 + 4, {0x24, 0xFA, 0xFF, 0xFF}},
      {2, "word1", "abcd", 24 + 2, {0xCD, 0xAB}},
      {1, "ofs0A", "0", 12 + 10, {0x00}},
  };
  for (const Edit& e : edits) {
    WriteFile(splits + "05.d", WeightSplit());
    ASSERT_TRUE(Import({{"_wr.csv", WithCell(weight_csv, e.row, e.column, e.text)}}).ok()) << e.column;
    Bytes expected = WeightSplit();
    std::copy(e.bytes.begin(), e.bytes.end(), expected.begin() + static_cast<long>(e.at));
    const std::string got = ReadFile(splits + "05.d");
    EXPECT_EQ(Bytes(got.begin(), got.end()), expected) << e.column;
    EXPECT_EQ(report[0], dir / "_wr.csv: 3 rows into " + splits + "05.d, 1 value changed");
  }
}

// What a spreadsheet makes of the file: a byte order mark, LF line ends,
// columns in another order, derived columns left out, hexadecimal digits in
// lower case or without their zeros, decimals with other trailing zeros,
// blanks around values, quotes around plain values.
TEST_F(ImportTest, TakesWhatASpreadsheetMakesOfTheFile) {
  std::vector<std::string> lines = Lines(weight_csv);
  std::vector<std::vector<std::string>> table;
  for (const std::string& line : lines) table.push_back(Cells(line));
  // Column order reversed, "row" (derived) dropped.
  std::string text = "\xEF\xBB\xBF";
  for (const auto& cells : table) {
    std::vector<std::string> out;
    for (size_t i = cells.size(); i-- > 1;) out.push_back(cells[i]);
    for (size_t i = 0; i < out.size(); ++i) text += (i ? "," : "") + out[i];
    text += "\n";
  }
  // Header: state,ofs0A,wr,value,word1,word0
  text = "\xEF\xBB\xBF" "state,ofs0A,wr,value,word1,word0\n"
         "1,2,4.80,50.000,0,500\n"
         " 2 ,255,100.0000,13.5,\"0000\",501\n"
         "3,0,6553.5,-0.0010,05,1e05\n";
  const auto before = Listing(splits);
  const Status status = Import({{"_wr.csv", text}});
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(Listing(splits), before);
  EXPECT_EQ(report[0], dir / "_wr.csv: 3 rows into " + splits + "05.d, 0 values changed");
}

TEST_F(ImportTest, EveryRefusalIsListedAndNoSplitChanges) {
  const std::string f = dir / "_wr.csv";
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::string> problems;
  };
  const std::string words = weight_csv;
  std::vector<std::string> lines = Lines(words);
  const Case cases[] = {
      {"not a number", WithCell(words, 0, "state", "x1"), {f + ":2: state: 'x1' not a number"}},
      {"out of range", WithCell(words, 1, "state", "256"), {f + ":3: state: '256' out of range (0 to 255)"}},
      {"not on the scale", WithCell(words, 0, "wr", "35.55"),
       {f + ":2: wr: '35.55' not on the field's scale (steps of 0.1)"}},
      {"exponent form", WithCell(words, 2, "value", "1E+05"),
       {f + ":4: value: '1E+05' a number in exponent form: a spreadsheet probably shortened it; give the column a "
            "plain number format"}},
      {"a number that is not the code's", WithCell(words, 2, "word0", "99999"),
       {f + ":4: word0: '99999' out of range (0000 to FFFF)"}},
      {"every problem of the file", WithCell(WithCell(words, 0, "state", ""), 2, "ofs0A", "-1"),
       {f + ":2: state: '' empty", f + ":4: ofs0A: '-1' out of range (0 to 255)"}},
      {"row changed", WithCell(words, 1, "row", "0002"),
       {f + ":3: row: '0002' not the row of this line (0001): rows can't be moved, added or removed; sort the "
            "table by row"}},
      {"a row too few", Joined({lines[0], lines[1], lines[2]}),
       {f + ":3: the table has 2 rows, the split 05.d 3 rows of 6 words: rows can't be added or removed (or the "
            "row length in the settings differs from the export's)"}},
      {"a row too many", Joined({lines[0], lines[1], lines[2], lines[3], lines[3]}),
       {f + ":5: row: '0002' a second line of this row (copied?): rows can't be added; delete this line"}},
      {"unknown column", "row,word0,word1,value,wr,ofs0A,state,extra\r\n",
       {f + ":1: extra: unknown column: table wr has no field of that name"}},
      // The header splits into the table's names at ';': read so.
      {"semicolons and an unknown column", "row;word0;word1;value;wr;ofs0A;state;x\r\n",
       {f + ":1: x: unknown column: table wr has no field of that name"}},
      // Into none of them at ';' or ',': the hint.
      {"semicolons and no known name", "Row;Word0;Word1;Value;WR;OFS0A;State\r\n",
       {f + ":1: Row;Word0;Word1;Value;WR;OFS0A;State: unknown column: the values seem to be separated by ';'; "
            "save the file with ',' between values",
        f + ":1: word0: column missing: only derived columns may be left out",
        f + ":1: word1: column missing: only derived columns may be left out",
        f + ":1: value: column missing: only derived columns may be left out",
        f + ":1: state: column missing: only derived columns may be left out",
        f + ":1: wr: column missing: only derived columns may be left out",
        f + ":1: ofs0A: column missing: only derived columns may be left out"}},
      {"repeated column", "row,word0,word1,value,wr,ofs0A,state,wr\r\n", {f + ":1: wr: repeated column"}},
      {"missing stored column", "row,word0,word1,value,wr,ofs0A\r\n",
       {f + ":1: state: column missing: only derived columns may be left out"}},
      {"broken quote", Joined({lines[0], lines[1], "\"0001\"x," + lines[2].substr(5), lines[3]}),
       {f + ":3: broken quote: text after a closing quote"}},
      {"quote never closed", Joined({lines[0], lines[1], lines[2], "\"0002," + lines[3].substr(5)}),
       {f + ":4: broken quote: a quote opened here is never closed"}},
      {"a value too few", Joined({lines[0], lines[1], lines[2].substr(0, lines[2].rfind(',')), lines[3]}),
       {f + ":3: ofs0A: the line has 6 values, the header 7"}},
      {"a value too many", Joined({lines[0], lines[1], lines[2] + ",5", lines[3]}),
       {f + ":3: the line has 8 values, the header 7: a comma too many, a value with a comma that lacks its "
            "quotes, or a decimal comma (save the file with '.' as the decimal separator)"}},
      {"empty file", "", {f + ":1: empty: no header line"}},
      // Lines as exported are taken without being read: the lines of the
      // problems after them, blank ones too, and rows out of place still
      // come out as when every line is read.
      {"blank lines before a problem",
       Joined({lines[0], "", lines[1], "", lines[2], Lines(WithCell(words, 2, "state", "x"))[3]}),
       {f + ":6: state: 'x' not a number"}},
      {"rows swapped", Joined({lines[0], lines[2], lines[1], lines[3]}),
       {f + ":2: row: '0001' rows out of order (row 0000 belongs on this line): sort the table by row"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused({{"_wr.csv", c.csv}}, c.problems);
  }
}

// The table as LibreOffice Calc saves it under a German locale, with
// values separated by ';': every text quoted (the header too), numbers
// with a decimal comma and without their trailing zeros, codes of digits
// read as numbers (their zeros lost); the code 1E05 kept as text.
const char kWeightsSavedGerman[] =
    "\"row\";\"word0\";\"word1\";\"value\";\"state\";\"wr\";\"ofs0A\"\r\n"
    "0;500;0;50;1;4,8;2\r\n"
    "1;501;0;13,5;2;100;255\r\n"
    "2;\"1E05\";5;-0,001;3;6553,5;0\r\n";

TEST_F(ImportTest, TakesTheSemicolonFormWithDecimalCommas) {
  ASSERT_EQ(Lines(weight_csv)[0], "row,word0,word1,value,state,wr,ofs0A");
  const auto before = Listing(splits);
  Status status = Import({{"_wr.csv", kWeightsSavedGerman}});
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(Listing(splits), before);
  EXPECT_EQ(report, (std::vector<std::string>{dir / "_wr.csv: 3 rows into " + splits + "05.d, 0 values changed",
                                              dir / "_wr.csv: read as values separated by ';' with decimal commas"}));

  // Edits with a decimal comma, one with a thousands separator as a number
  // format writes it; a '.' that can only be a decimal point.
  std::string edited = kWeightsSavedGerman;
  edited.replace(edited.find("4,8"), 3, "1.234,5");
  edited.replace(edited.find("13,5"), 4, "7.25");
  status = Import({{"_wr.csv", edited}});
  ASSERT_TRUE(status.ok()) << status.message();
  Bytes expected = WeightSplit();
  expected[8] = 0x39;  // wr 12345 tenths
  expected[9] = 0x30;
  expected[12 + 4] = 0x52;  // value 7250 thousandths
  expected[12 + 5] = 0x1C;
  const std::string got = ReadFile(splits + "05.d");
  EXPECT_EQ(Bytes(got.begin(), got.end()), expected);
  EXPECT_EQ(report[0], dir / "_wr.csv: 3 rows into " + splits + "05.d, 2 values changed");
}

// What spreadsheets do to the values of a CSV file, each refused with what
// probably happened.
TEST_F(ImportTest, ValuesASpreadsheetChangedAreRefused) {
  const std::string f = dir / "_wr.csv";
  const std::string date_why =
      "a date or time, not a number: a spreadsheet probably read the value as a date; format the column as a "
      "number (or text) before entering values, or import the workbook";
  const std::string comma_why =
      "a decimal comma: a spreadsheet with a decimal comma saved the file; save it with '.' as the decimal "
      "separator, or as CSV with ';' between values";
  std::string german_thousands = kWeightsSavedGerman;
  german_thousands.replace(german_thousands.find("13,5"), 4, "13500");
  std::string german_point = kWeightsSavedGerman;
  german_point.replace(german_point.find("6553,5"), 6, "6.553");
  std::string german_date = kWeightsSavedGerman;
  german_date.replace(german_date.find("4,8"), 3, "04.Aug");
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"5.5 saved as a date", WithCell(weight_csv, 0, "wr", "05.Mai"), {f + ":2: wr: '05.Mai' " + date_why}},
      {"dates and a time", WithCell(WithCell(weight_csv, 1, "value", "2023-05-05"), 2, "state", "05:30"),
       {f + ":3: value: '2023-05-05' " + date_why, f + ":4: state: '05:30' " + date_why}},
      {"a date in the German form", german_date, {f + ":2: wr: '04.Aug' " + date_why}},
      {"a decimal comma in a ',' file",
       WithCell(weight_csv, 1, "wr", "\"12,5\""), {f + ":3: wr: '12,5' " + comma_why}},
      {"decimal commas named once", WithCell(WithCell(weight_csv, 0, "wr", "\"4,8\""), 2, "value", "\"-0,001\""),
       {f + ":2: wr: '4,8' " + comma_why + " (and 1 more such value in this file)"}},
      {"three decimals read as thousands", WithCell(weight_csv, 1, "value", "13500"),
       {f + ":3: value: '13500' probably 13.500, read by a spreadsheet as 13500 (its '.' taken as a thousands "
            "separator): open the exported CSV file with English as its language, or import the workbook; write "
            "13500.000 where 13500 is meant (or give --accept-suspect-columns)"}},
      {"three decimals read as thousands, ';'", german_thousands,
       {f + ":3: value: '13500' probably 13.500, read by a spreadsheet as 13500 (its '.' taken as a thousands "
            "separator): open the exported CSV file with English as its language, or import the workbook; write "
            "13500.000 where 13500 is meant (or give --accept-suspect-columns)"}},
      {"a '.' that may be either", german_point,
       {f + ":4: wr: '6.553' a '.' in a file with decimal commas: a number with a thousands separator, or "
            "decimals after a point? give the column a number format without thousands separators, or write the "
            "decimals after a comma"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused({{"_wr.csv", c.csv}}, c.problems);
  }
}

// Split 5 with 40 rows, each row's values its own.
Bytes LongWeightSplit() {
  Bytes b;
  for (uint8_t r = 0; r < 40; ++r) {
    const uint8_t row[12] = {r, 0x05, 0, 0, static_cast<uint8_t>(r * 7), r, 0, 0, static_cast<uint8_t>(r * 3), 0,
                             static_cast<uint8_t>(200 - r), static_cast<uint8_t>(r % 4)};
    b.insert(b.end(), row, row + 12);
  }
  return b;
}

// Rows deleted, copied, added or sorted, empty lines and a header column
// without a name: one line per cause, not one per row after it.
TEST_F(ImportTest, OneMessagePerCause) {
  WriteFile(splits + "05.d", LongWeightSplit());
  const std::string csv = ExportCsv(5, 6, LongWeightSplit());
  const std::string f = dir / "_wr.csv";
  const std::vector<std::string> lines = Lines(csv);  // the header, then row r on lines[r + 1]
  auto without = [&](size_t from, size_t to) {  // rows from to to deleted
    std::vector<std::string> kept;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i < from + 1 || i > to + 1) kept.push_back(lines[i]);
    }
    return kept;
  };
  auto inserted = [&](size_t before_row, const std::string& line) {
    std::vector<std::string> all = lines;
    all.insert(all.begin() + static_cast<std::ptrdiff_t>(before_row + 1), line);
    return Joined(all);
  };
  // Sorted by state, as a spreadsheet sorts: stable.
  ASSERT_EQ(Cells(lines[0])[4], "state");
  std::vector<std::string> sorted(lines.begin() + 1, lines.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const std::string& a, const std::string& b) { return Cells(a)[4] < Cells(b)[4]; });
  sorted.insert(sorted.begin(), lines[0]);
  std::vector<std::string> empty_column;
  for (const std::string& line : lines) empty_column.push_back(line + ",");
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"a row deleted", Joined(without(7, 7)),
       {f + ":9: row 0007 is missing (deleted?): rows can't be removed; put the row back as the export wrote it"}},
      {"rows deleted", Joined(without(7, 9)),
       {f + ":9: rows 0007 to 0009 are missing (deleted?): rows can't be removed; put the rows back as the "
            "export wrote them"}},
      {"sorted by another column", Joined(sorted),
       {f + ":3: row: '0004' rows out of order (row 0001 belongs on this line): sort the table by row"}},
      {"a row copied", inserted(21, lines[4]),
       {f + ":23: row: '0003' a second line of this row (copied?): rows can't be added; delete this line"}},
      {"a row added at the end", Joined(lines) + "0028,0528,0000,0.000,0,0.0,0\r\n",
       {f + ":42: row: '0028' a row beyond the split's rows (0000 to 0027): rows can't be added; delete this "
            "line"}},
      {"a row added without a number", inserted(10, ",0599,0000,1.000,1,1.0,1"),
       {f + ":12: a row without a row number between the rows: rows can't be added; delete this line"}},
      {"empty lines", inserted(40, ",,,,,,") + " , ,,,,,\r\n",
       {f + ":42: an empty line: delete it", f + ":43: an empty line: delete it"}},
      {"an empty line between rows", inserted(5, ",,,,,,"), {f + ":7: an empty line: delete it"}},
      {"a header column without a name", Joined(empty_column),
       {f + ":1: column 8 of the header has no name: give it its field's name, or delete the column"}},
      {"a deleted row and an edited value", WithCell(Joined(without(7, 7)), 30, "state", "x"),
       {f + ":9: row 0007 is missing (deleted?): rows can't be removed; put the row back as the export wrote it",
        f + ":32: state: 'x' not a number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused({{"_wr.csv", c.csv}}, c.problems);
  }
}

TEST_F(ImportTest, TablesThatCantBeMatchedToASplit) {
  ExpectRefused({{"susp edited.csv", weight_csv}},
                {dir / "susp edited.csv: can't tell the table from the file name: give the name the export gave "
                       "it (_susp.csv, __base.csv, ...), a .json file or an .xlsx workbook"});
  fs::remove(splits + "05.d");
  ExpectRefused({{"_wr.csv", weight_csv}}, {dir / "_wr.csv: " + splits + "05.d - File Open Error"});
}

TEST_F(ImportTest, AProblemInOneTableKeepsEverySplit) {
  ExpectRefused({{"_engine.csv", WithCell(engine_csv, 0, "Pwr", "150")},
                 {"_wr.csv", WithCell(weight_csv, 0, "state", "300")}},
                {dir / "_wr.csv:2: state: '300' out of range (0 to 255)"});
  EXPECT_FALSE(fs::exists(FileTransaction::TemporaryName(splits + "07.d")));
}

TEST_F(ImportTest, TheSameSplitTwiceIsRefused) {
  fs::create_directories(dir / "other");
  WriteFile(dir / "other/_wr.csv", weight_csv);
  ImportJob job;
  job.tables = {dir / "other/_wr.csv"};
  ExpectRefused({{"_wr.csv", weight_csv}, {"other/_wr.csv", weight_csv}},
                {dir / "other/_wr.csv: split 05.d is imported from " + dir / "_wr.csv already"});
}

// Tables are checked side by side, but the run lists their problems and
// notes in the order the tables were given, as one after the other would.
TEST_F(ImportTest, ProblemsAndNotesComeInTheOrderOfTheTables) {
  fs::create_directories(dir / "other");
  ExpectRefused({{"_engine.csv", WithCell(engine_csv, 1, "Pwr", "x")},
                 {"odd.csv", weight_csv},
                 {"_wr.csv", WithCell(WithCell(weight_csv, 0, "state", "300"), 2, "wr", "0.05")},
                 {"other/_engine.csv", engine_csv},
                 {"_susp.csv", weight_csv},
                 {"other/_wr.csv", weight_csv}},
                {dir / "_engine.csv:3: Pwr: 'x' not a number",
                 dir / "odd.csv: can't tell the table from the file name: give the name the export gave it "
                       "(_susp.csv, __base.csv, ...), a .json file or an .xlsx workbook",
                 dir / "_wr.csv:2: state: '300' out of range (0 to 255)",
                 dir / "_wr.csv:4: wr: '0.05' not on the field's scale (steps of 0.1)",
                 dir / "other/_engine.csv: split 07.d is imported from " + dir / "_engine.csv already",
                 dir / "_susp.csv: " + splits + "19.d - File Open Error",
                 dir / "other/_wr.csv: split 05.d is imported from " + dir / "_wr.csv already"});

  ASSERT_TRUE(Import({{"_wr.csv", weight_csv}, {"_engine.csv", WithCell(engine_csv, 0, "Pwr", "150")}}).ok());
  EXPECT_EQ(report, (std::vector<std::string>{dir / "_wr.csv: 3 rows into " + splits + "05.d, 0 values changed",
                                              dir / "_engine.csv: 2 rows into " + splits + "07.d, 1 value changed"}));
}

TEST_F(ImportTest, JsonTablesGoBackAsWell) {
  const std::string json = ExportJson(5, 6, WeightSplit());
  const auto before = Listing(splits);
  ASSERT_TRUE(Import({{"weights.json", json}, {"_engine.json", ExportJson(7, 28, EngineSplit(), &strings)}}).ok());
  EXPECT_EQ(Listing(splits), before);

  // An edited number, written as a number with other trailing zeros.
  std::string edited = json;
  const std::string old_cell = "\"wr\": 4.8,";
  ASSERT_NE(edited.find(old_cell), std::string::npos);
  edited.replace(edited.find(old_cell), old_cell.size(), "\"wr\": 12.50,");
  ASSERT_TRUE(Import({{"weights.json", edited}}).ok());
  Bytes expected = WeightSplit();
  expected[8] = 0x7D;
  expected[9] = 0x00;
  const std::string got = ReadFile(splits + "05.d");
  EXPECT_EQ(Bytes(got.begin(), got.end()), expected);
}

TEST_F(ImportTest, JsonRefusals) {
  WriteFile(splits + "05.d", WeightSplit());
  const std::string f = dir / "t.json";
  const std::string json = ExportJson(5, 6, WeightSplit());
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = json;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string json;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"other table", with("\"table\": \"wr\"", "\"table\": \"susp\""),
       {f + ":3: table: 'susp' is not the table of split 5 (wr)"}},
      {"not a split with a table", with("\"split\": 5", "\"split\": 3"),
       {f + ":2: split: '3' not a split with a table"}},
      {"no split", with("\"split\": 5,", ""),
       {f + ":1: split: no split number: the table can't be matched to its split"}},
      {"other row length", with("\"row_length\": 6", "\"row_length\": 7"),
       {f + ":4: row_length: '7' differs from the settings' row length of split 5 (6 words): import with the "
            "settings the table was exported with"}},
      {"a key missing in a row", with("\"state\": 2", "\"x.state\": 2"),
       {f + ":7: x.state: unknown column: table wr has no field of that name"}},
      {"repeated key", with("\"state\": 2", "\"state\": 2, \"state\": 3"), {f + ":8: state: repeated column"}},
      {"number refused", with("\"state\": 2", "\"state\": 2.5"), {f + ":8: state: '2.5' not a whole number"}},
      {"string taken as text", with("\"state\": 2", "\"state\": \"x\""), {f + ":8: state: 'x' not a number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused({{"t.json", c.json}}, c.problems);
  }
  // Rows deleted or moved: one problem, as in CSV.
  std::vector<std::string> lines = Lines(json, "\n");
  ASSERT_EQ(lines[7].substr(0, 18), "    {\"row\": \"0001\"");
  std::vector<std::string> deleted = lines, swapped = lines;
  deleted.erase(deleted.begin() + 7);
  std::swap(swapped[6], swapped[7]);
  ExpectRefused({{"t.json", Joined(deleted, "\n")}},
                {f + ":8: row 0001 is missing (deleted?): rows can't be removed; put the row back as the export wrote "
                     "it"});
  ExpectRefused({{"t.json", Joined(swapped, "\n")}},
                {f + ":7: row: '0001' rows out of order (row 0000 belongs on this line): sort the table by row"});
  // A stored key that some rows lack.
  std::string text = json;
  const size_t at = text.find(", \"state\": 2");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, std::string(", \"state\": 2").size());
  ExpectRefused({{"t.json", text}}, {f + ":8: state: missing in this row"});
}

// Derived columns are never written: each must show the old value or the
// one the row's new stored values give.
TEST_F(ImportTest, DerivedColumnsMatchTheirStoredFields) {
  const std::string f = dir / "_engine.csv";
  ASSERT_EQ(CellOf(engine_csv, 0, "hp"), "138");
  ASSERT_EQ(CellOf(engine_csv, 0, "name1"), "Beta");

  // ps and hp changed together, or ps alone: taken.
  ASSERT_TRUE(Import({{"_engine.csv", WithCell(WithCell(engine_csv, 0, "Pwr", "150"), 0, "hp", "147")}}).ok());
  WriteFile(splits + "07.d", EngineSplit());
  ASSERT_TRUE(Import({{"_engine.csv", WithCell(engine_csv, 0, "Pwr", "150")}}).ok());
  WriteFile(splits + "07.d", EngineSplit());
  // An index changed with its name following it.
  ASSERT_TRUE(Import({{"_engine.csv", WithCell(WithCell(engine_csv, 1, "name1.idx", "0"), 1, "name1", "Alpha")}})
                  .ok());
  WriteFile(splits + "07.d", EngineSplit());

  ExpectRefused({{"_engine.csv", WithCell(engine_csv, 0, "hp", "200")}},
                {f + ":2: hp: '200' changed while Pwr was not: derived values are not imported; change Pwr"});
  ExpectRefused({{"_engine.csv", WithCell(WithCell(engine_csv, 0, "Pwr", "150"), 0, "hp", "200")}},
                {f + ":2: hp: '200' doesn't match the new Pwr, which shows as '147'"});
  ExpectRefused({{"_engine.csv", WithCell(engine_csv, 0, "displ", "2000cc")}},
                {f + ":2: displ: '2000cc' changed while displ.code was not: derived values are not imported; "
                     "change displ.code"});

  // Names with bytes 80..FF, written as UTF-8 by the export or left as
  // they are, both match.
  ASSERT_TRUE(Import({{"_engine.csv", WithCell(WithCell(engine_csv, 0, "name1.idx", "4"), 0, "name1",
                                               "Eps\xC3\xA9lon")}})
                  .ok());
  WriteFile(splits + "07.d", EngineSplit());
  ASSERT_TRUE(
      Import({{"_engine.csv", WithCell(WithCell(engine_csv, 0, "name1.idx", "4"), 0, "name1", "Eps\xE9lon")}}).ok());
  WriteFile(splits + "07.d", EngineSplit());

}

// A name edited in a table is a new text for the string its row shows: the
// list gets it (every other byte as it was) when every row of the run that
// shows the string gives it the same text and the list can hold it.
TEST_F(ImportTest, AnEditedNameBecomesTheNewTextOfItsString) {
  const std::string f = dir / "_engine.csv";
  struct Case {
    const char* what;
    std::vector<std::tuple<size_t, const char*, const char*>> cells;  // row, column, text
    std::string list;     // the list afterwards ("" : refused, the list as it was)
    std::string problem;  // the refusal's line
  };
  const std::string rest = "Gamma\r\nDelta\r\nEps\xE9lon\r\n High revs \r\n";
  const Case cases[] = {
      {"one row's name", {{0, "name1", "Bravo"}}, "Alpha\r\nBravo\r\n" + rest, ""},
      {"blanks around it dropped", {{0, "name1", "  Bravo "}}, "Alpha\r\nBravo\r\n" + rest, ""},
      {"a string both rows show, the same way in both",
       {{0, "name2", "Dora"}, {1, "name2", "Dora"}},
       "Alpha\r\nBeta\r\nGamma\r\nDora\r\nEps\xE9lon\r\n High revs \r\n",
       ""},
      {"UTF-8 made into the list's bytes", {{0, "name1", "Zo\xC3\xAB"}}, "Alpha\r\nZo\xEB\r\n" + rest, ""},
      {"the string of one row changed in the other",
       {{1, "name2", "Omega"}},
       "",
       f + ":3: name2: 'Omega' a new text for string 3 ('Delta'), which engine 0000 name2 keeps 'Delta': a string "
           "shown by several rows changes the same way in all of them; give them the same name, or point this "
           "row's name2 index at another string"},
      {"two texts for one string",
       {{0, "name2", "Dora"}, {1, "name2", "Dori"}},
       "",
       f + ":2: name2: 'Dora' a new text for string 3 ('Delta'), which engine 0001 name2 makes it 'Dori': a string "
           "shown by several rows changes the same way in all of them; give them the same name, or point this "
           "row's name2 index at another string"},
      {"a character past U+00FF",
       {{0, "name1", "\xCE\xA9mega"}},
       "",
       f + ":2: name1: '\xCE\xA9mega' the character '\xCE\xA9' (U+03A9) is not one the string list can hold (one "
           "byte per character: U+0000 to U+00FF)"},
      {"bytes that are no UTF-8",
       {{0, "name1", "Bet\xE4"}},
       "",
       f + ":2: name1: 'Bet\xE4' not UTF-8 text: save the table as UTF-8"},
      {"a line break", {{0, "name1", "\"Be\rta\""}}, "", f + ":2: name1: 'Be\rta' a line break: a string of the list is one line"},
      {"a new index and a name that is neither string's",
       {{0, "name1.idx", "2"}, {0, "name1", "Zed"}},
       "",
       f + ":2: name1: 'Zed' doesn't match the new name1.idx, which shows as 'Gamma'; to give a string a new "
           "text, leave name1.idx as it was"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string csv = engine_csv;
    for (const auto& [row, column, text] : c.cells) csv = WithCell(csv, row, column, text);
    if (c.list.empty()) {
      ExpectRefused({{"_engine.csv", csv}}, {c.problem});
      continue;
    }
    const auto before = Listing(splits);
    ASSERT_TRUE(Import({{"_engine.csv", csv}}).ok());
    EXPECT_EQ(ReadFile(list_path), c.list);
    EXPECT_EQ(Listing(splits), before);  // only names changed
    EXPECT_EQ(report.back(), list_path + ": 1 string gets a new text");
    WriteFile(list_path, list_text);
  }

  // A shorter list than the export's: said once, for every name it lacks.
  WriteFile(list_path, std::string("Alpha\r\nBeta\r\nGamma\r\n"));
  {
    const Status status = Import({{"_engine.csv", engine_csv}});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(Lines(status.message(), "\n"),
              (std::vector<std::string>{f + ":2: text: 'High revs' the row shows string 5, past the 3 lines of " +
                                            list_path +
                                            " (6 names of such strings): most likely not the list the tables were "
                                            "exported with; give that list (kestrin-cli strings writes it from the "
                                            "database)",
                                        "No split was changed."}));
  }
  WriteFile(list_path, list_text);

  // Without the string list a table with name columns is refused; without
  // its name columns it needs none.
  with_strings = false;
  ExpectRefused({{"_engine.csv", WithCell(engine_csv, 1, "name2", "Omega")}},
                {f + ":1: name columns (text, name1, name2, name3) need the string list the table was exported "
                     "with: give --strings LIST, which takes edited names too (or leave the name columns out)"});
  std::vector<std::string> lines = Lines(WithCell(engine_csv, 0, "Pwr", "150"));
  std::string without;
  for (std::string& line : lines) {
    std::vector<std::string> cells = Cells(line), kept;
    const std::vector<std::string> header = Cells(Lines(engine_csv)[0]);
    for (size_t i = 0; i < cells.size(); ++i) {
      if (header[i] != "name1" && header[i] != "name2" && header[i] != "name3" && header[i] != "text") {
        kept.push_back(cells[i]);
      }
    }
    for (size_t i = 0; i < kept.size(); ++i) without += (i ? "," : "") + kept[i];
    without += "\r\n";
  }
  ASSERT_TRUE(Import({{"_engine.csv", without}}).ok());
  EXPECT_EQ(ReadFile(splits + "07.d")[46], static_cast<char>(150));
}

// What a spreadsheet does to numbers: a column whose changed values all
// look like it is refused (unless the user says they meant them); codes
// turned into numbers that are exactly the row's code's number are taken
// as the code, with a note per column.
TEST_F(ImportTest, ColumnsASpreadsheetChanged) {
  const std::string f = dir / "_wr.csv";
  const std::string j = dir / "wr.json";
  const std::string json = ExportJson(5, 6, WeightSplit());
  // The JSON table with the value of field in row r set to text.
  auto with_value = [](std::string table, size_t r, const std::string& field, const std::string& text) {
    size_t at = table.find("\"rows\": [");
    for (size_t i = 0; i <= r; ++i) at = table.find("\n    {", at + 1);
    const size_t key = table.find("\"" + field + "\": ", at);
    const size_t begin = key + field.size() + 4;
    const size_t end = table.find_first_of(",}", begin);
    return table.replace(begin, end - begin, text);
  };
  const std::string thousands =
      "the old ones with the decimal point read as a thousands separator ('50.000' became '50000'): a spreadsheet "
      "with a decimal comma probably opened the file; open it with '.' as the decimal separator (or import the "
      "workbook), or give --accept-suspect-columns if you meant these values";
  const std::string cut =
      "all 2 changed values are the old ones with decimals cut ('13.500' became '14'): a number format with fewer "
      "decimal places probably saved them; give the column the field's decimals before saving, or give "
      "--accept-suspect-columns if you meant these values";
  struct Case {
    const char* what;
    std::string name;  // the table file's name
    std::string text;
    bool accept;
    std::vector<std::string> problems;  // empty: taken
    std::vector<std::string> notes;     // after the line of the table
  };
  const Case cases[] = {
      {"every changed value a thousand times the old", "wr.json",
       with_value(with_value(json, 0, "value", "50000"), 1, "value", "13500"), false,
       {j + ":7: value: '50000' all 2 changed values are " + thousands}, {}},
      {"one changed value", "wr.json", with_value(json, 0, "value", "50000"), false,
       {j + ":7: value: '50000' the changed value is " + thousands}, {}},
      {"one of them edited otherwise", "wr.json",
       with_value(with_value(json, 0, "value", "50000"), 1, "value", "14.25"), false, {}, {}},
      {"meant so", "wr.json", with_value(json, 0, "value", "50000"), true, {}, {}},
      {"meant so, in CSV", "_wr.csv", WithCell(weight_csv, 0, "value", "50000"), true, {}, {}},
      {"decimals cut in every changed value", "wr.json",
       with_value(with_value(json, 1, "value", "14"), 2, "value", "0"), false, {j + ":8: value: '14' " + cut}, {}},
      {"one value rounded is an edit", "wr.json", with_value(json, 2, "value", "0"), false, {}, {}},
      {"codes made numbers, as the row's own code", "_wr.csv",
       WithCell(WithCell(weight_csv, 2, "word0", "1.00E+05"), 2, "row", "2"), false, {},
       {f + ": 1 code that a spreadsheet had turned into numbers taken as the codes they were (word0)"}},
      {"in every form a spreadsheet writes", "_wr.csv", WithCell(weight_csv, 2, "word0", "100000"), false, {},
       {f + ": 1 code that a spreadsheet had turned into numbers taken as the codes they were (word0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    accept_suspect = c.accept;
    if (!c.problems.empty()) {
      ExpectRefused({{c.name, c.text}}, c.problems);
      continue;
    }
    const Status status = Import({{c.name, c.text}});
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(std::vector<std::string>(report.begin() + 1, report.end()), c.notes);
    WriteFile(splits + "05.d", WeightSplit());
  }
}

// A dry run checks and reports as a run does, and writes nothing.
TEST_F(ImportTest, ADryRunWritesNothing) {
  const auto before = Listing(dir.path());
  dry_run = true;
  ASSERT_TRUE(Import({{"_engine.csv", WithCell(WithCell(engine_csv, 0, "Pwr", "150"), 0, "name1", "Bravo")}}).ok());
  EXPECT_EQ(report, (std::vector<std::string>{dir / "_engine.csv: 2 rows into " + splits + "07.d, 1 value would change",
                                              list_path + ": 1 string gets a new text (not written: dry run)"}));
  auto after = Listing(dir.path());
  after.erase("_engine.csv");
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadFile(list_path), list_text);
  // The same run refused is refused the same way.
  EXPECT_FALSE(Import({{"_engine.csv", WithCell(engine_csv, 0, "Pwr", "x")}}).ok());
}

// A field that lies beyond the rows the settings give reads the next row's
// bytes (or nothing); it can be left as it is, but not changed.
TEST_F(ImportTest, AFieldBeyondItsRowCantBeChanged) {
  weight_row_length = 5;  // rows of 10 bytes: ofs0A and state lie beyond
  Bytes split = WeightSplit();
  split.resize(36);
  WriteFile(splits + "05.d", split);
  const std::string csv = ExportCsv(5, 5, split);
  ASSERT_TRUE(Import({{"_wr.csv", csv}}).ok());
  // The row length that is shorter than the table's comes first, as the
  // likely cause of what follows.
  ExpectRefused({{"_wr.csv", WithCell(csv, 1, "state", "7")}},
                {dir / "_wr.csv: 05.d (36 bytes): rows of 5 words are shorter than the 6 words of the wr table's "
                       "rows, so they come out as junk; [lengths] key 5 should most likely be 6",
                 dir / "_wr.csv:3: state: '7' can't be written: the field lies beyond the row's 5 words (the row "
                       "length of split 5 would have to be 6)"});
}

TEST_F(ImportTest, TheListOfProblemsIsCapped) {
  std::string csv = weight_csv;
  for (size_t r = 0; r < 3; ++r) {
    for (const char* column : {"word0", "word1", "value", "wr", "ofs0A", "state"}) csv = WithCell(csv, r, column, "?");
  }
  const Status status = Import({{"_wr.csv", csv}}, nullptr, 5);
  const std::vector<std::string> lines = Lines(status.message(), "\n");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], dir / "_wr.csv:2: word0: '?' not hexadecimal digits");
  EXPECT_EQ(lines[5], "... and 13 more problems");
  EXPECT_EQ(lines[6], "No split was changed.");
}

// Two edited splits; any one step of writing them fails: both stay as they
// were, and nothing is left beside them.
TEST_F(ImportTest, AFailingWriteOrRenameLeavesEverySplit) {
  const std::string new05 = FileTransaction::TemporaryName(splits + "05.d");
  const std::string new07 = FileTransaction::TemporaryName(splits + "07.d");
  struct Case {
    const char* op;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"create", new07, splits + "07.d - File Creation Error\nNo split was changed."},
      {"write", new05, splits + "05.d - File Write Error\nNo split was changed."},
      {"finish", new07, splits + "07.d - File Write Error\nNo split was changed."},
      {"rename", new05, splits + "05.d - File Rename Error"},
      {"rename", new07, splits + "07.d - File Rename Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op + std::string(" ") + c.path);
    const auto before = Listing(splits);
    FailingOps ops;
    ops.fail = {{c.op, c.path}};
    const Status status = Import({{"_wr.csv", WithCell(weight_csv, 0, "state", "9")},
                                  {"_engine.csv", WithCell(engine_csv, 0, "Pwr", "150")}},
                                 &ops);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), c.message);
    EXPECT_EQ(Listing(splits), before);
  }
}

TEST_F(ImportTest, AFullDiskLeavesEverySplit) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The new file of split 7 is the full device.
  FullDiskOps ops;
  ops.full = FileTransaction::TemporaryName(splits + "07.d");
  const auto before = Listing(splits);
  const Status status = Import({{"_wr.csv", WithCell(weight_csv, 0, "state", "9")},
                                {"_engine.csv", WithCell(engine_csv, 0, "Pwr", "150")}},
                               &ops);
  EXPECT_EQ(status.message(), splits + "07.d - File Write Error\nNo split was changed.");
  EXPECT_EQ(Listing(splits), before);
}

}  // namespace
}  // namespace kestrin
