// The workbook reader: cells as the writers of workbooks store them (shared
// strings with rich text, inline strings, formulas with and without their
// results, dates by their formats), and workbooks that are damaged or
// hostile refused with a message, never followed.
#include "tables/workbook_reader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive of the parts, deflated.
void WriteZip(const std::string& path, const Parts& parts) {
  // The ASSERT macros return from the function they stand in, so it has to return void. A failure
  // here ends WriteZip but not the test that called it, which goes on with whatever is on disk.
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const auto& part : parts) {
    zip_fileinfo info = {};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, part.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, part.second.data(), static_cast<unsigned>(part.second.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  // Closing writes the archive's central directory and end record, without which the file is no
  // readable ZIP. The null comment keeps the end record at its bare 22 bytes, and the truncation
  // test counts on that size.
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The entry point: from the root of the archive to the workbook part, whose path must match the
// third entry of WorkbookParts.
const char kRels[] =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
// The order of the sheets here is the order of sheets(), so index 0 is "susp". Each r:id is looked
// up in kWorkbookRels to find the sheet's part.
const char kWorkbook[] =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="susp" sheetId="1" r:id="rId1"/><sheet name="notes" sheetId="2" r:id="rId2"/></sheets></workbook>)";
// The two targets name their parts in the two permitted ways: the first relative to the workbook's
// own folder xl/, the second absolute from the root of the archive.
const char kWorkbookRels[] =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="t/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="t/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
    R"(</Relationships>)";
// Cell formats: 0 general, 1 a built-in date (14), 2 a date code of its
// own, 3 a number format with a colour and a quoted "d", 4 elapsed hours.
const char kStyles[] =
    R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/><numFmt numFmtId="165" formatCode="[Red]0.00&quot; d&quot;"/>)"
    R"(<numFmt numFmtId="166" formatCode="[h]:mm"/></numFmts>)"
    R"(<cellStyleXfs><xf numFmtId="14"/></cellStyleXfs>)"
    R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs>)"
    R"(</styleSheet>)";
// Cells refer to these strings by position. String 1 joins its two runs to "Veloce " with the
// blank kept, and leaves out the phonetic text. In string 2, _x000D_ becomes a carriage return and
// _x005F_ an underscore, and the x0041_ behind it must not be decoded again, which gives
// "a\rb_x0041_".
const char kShared[] =
    R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<si><t>fSR.1</t></si><si><r><t>Ve</t></r><r><rPr><b/></rPr><t xml:space="preserve">loce </t></r>)"
    R"(<rPh><t>IGNORED</t></rPh></si><si><t>a_x000D_b_x005F_x0041_</t></si></sst>)";

// Wraps row markup in an otherwise valid worksheet, so a test spells out only the rows it is
// about. Sheet("") is a sound sheet without rows.
std::string Sheet(const std::string& rows) {
  return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         "<sheetData>" +
         rows + "</sheetData></worksheet>";
}

// The order matters: the test of refused workbooks replaces or erases the workbook part at index 2
// and its relationships at index 3. A sheet is stored as passed, so a caller can also hand in XML
// that is broken or has another root.
Parts WorkbookParts(const std::string& sheet1, const std::string& sheet2 = Sheet("")) {
  return {{"[Content_Types].xml", "<Types/>"},
          {"_rels/.rels", kRels},
          {"xl/workbook.xml", kWorkbook},
          {"xl/_rels/workbook.xml.rels", kWorkbookRels},
          {"xl/styles.xml", kStyles},
          {"xl/sharedStrings.xml", kShared},
          {"xl/worksheets/sheet1.xml", sheet1},
          {"xl/worksheets/sheet2.xml", sheet2}};
}

// Owns a copy of the cells, because the callback of ReadSheet gets them only by reference.
struct ReadRow {
  uint32_t row;
  std::vector<WorkbookCell> cells;
};

// Opens and reads in one go, so a test sees a failure of either step as one Status. Rows are
// appended as they arrive: those delivered before an error stay in the vector, and it isn't
// cleared first.
Status ReadAll(const std::string& path, size_t sheet, std::vector<ReadRow>* rows,
               WorkbookLimits limits = WorkbookLimits()) {
  WorkbookReader reader(limits);
  Status status = reader.Open(path);
  if (!status.ok()) return status;
  return reader.ReadSheet(sheet, [&](uint32_t row, const std::vector<WorkbookCell>& cells) {
    rows->push_back({row, cells});
    return true;
  });
}

std::string Describe(const WorkbookCell& c) {
  // Indexed by the numeric value of the cell's type, so the names must stay in the order of that
  // enum's values.
  const char* types[] = {"number", "text", "boolean", "error", "formula-without-value"};
  return ColumnName(c.column) + ":" + types[static_cast<int>(c.type)] + (c.date ? ",date" : "") +
         (c.formula ? ",formula" : "") + "=" + c.text;
}

TEST(WorkbookReader, ReadsSheetsAndEveryKindOfCell) {
  testing::TempDir dir;
  const std::string path = dir / "book.xlsx";
  // Row 4 starts at B4, so the five cells without a reference land in C to G. The last row has no
  // number and follows row 4 as row 5, which its cell A5 has to agree with. Row 3 is missing on
  // purpose: rows may leave gaps.
  WriteZip(path, WorkbookParts(Sheet(
                     // Shared strings (plain, rich text with a phonetic run, escapes).
                     R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>)"
                     // Numbers: general, dates by built-in and own formats, not a date despite a quoted d,
                     // elapsed time; a cell of formatting only is left out.
                     R"(<row r="2"><c r="A2"><v>5.500000000000001</v></c><c r="B2" s="1"><v>45000</v></c>)"
                     R"(<c r="C2" s="2"><v>45000</v></c><c r="D2" s="3"><v>3.5</v></c><c r="E2" s="4"><v>0.5</v></c>)"
                     R"(<c r="F2" s="1"/></row>)"
                     // Inline string, formula with and without result, string result, boolean, error;
                     // cells and rows without a reference follow the one before.
                     R"(<row r="4"><c r="B4" t="inlineStr"><is><t>0E00</t></is></c><c><f>1+1</f><v>2</v></c>)"
                     R"(<c><f>A1</f></c><c t="str"><f>A1</f><v>txt</v></c><c t="b"><v>1</v></c><c t="e"><v>#REF!</v></c></row>)"
                     R"(<row><c r="A5"><v>7</v></c></row>)")));
  WorkbookReader reader;
  ASSERT_TRUE(reader.Open(path).ok());
  EXPECT_EQ(reader.sheets(), (std::vector<std::string>{"susp", "notes"}));

  std::vector<ReadRow> rows;
  const Status status = ReadAll(path, 0, &rows);
  ASSERT_TRUE(status.ok()) << status.message();
  std::vector<std::string> seen;
  for (const ReadRow& r : rows) {
    std::string line = std::to_string(r.row);
    for (const WorkbookCell& c : r.cells) line += " " + Describe(c);
    seen.push_back(line);
  }
  // The two blanks after "Veloce" are the one kept from the string and the one between cells.
  // Numbers keep the digits of the file, and a date keeps its serial number 45000 and only gains
  // the flag. F2 has a format but no value and is gone, while D4, a formula without a result, is
  // still reported.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "1 A:text=fSR.1 B:text=Veloce  C:text=a\rb_x0041_",
                      "2 A:number=5.500000000000001 B:number,date=45000 C:number,date=45000 D:number=3.5 "
                      "E:number,date=0.5",
                      "4 B:text=0E00 C:number,formula=2 D:formula-without-value,formula= E:text,formula=txt "
                      "F:boolean=TRUE G:error=#REF!",
                      "5 A:number=7",
                  }));
}

TEST(WorkbookReader, ElementsWithPrefixesAreReadLikeThoseWithout) {
  testing::TempDir dir;
  const std::string path = dir / "book.xlsx";
  // Written out whole because Sheet() uses the default namespace. Here the prefix x is bound to
  // the same namespace, so the elements mean the same.
  const std::string sheet =
      R"(<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<x:sheetData><x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>row</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>)";
  WriteZip(path, WorkbookParts(sheet));
  std::vector<ReadRow> rows;
  ASSERT_TRUE(ReadAll(path, 0, &rows).ok());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Describe(rows[0].cells.at(0)), "A:text=row");
}

TEST(WorkbookReader, ReadingStopsWhenAsked) {
  testing::TempDir dir;
  const std::string path = dir / "book.xlsx";
  WriteZip(path, WorkbookParts(Sheet(R"(<row r="1"><c><v>1</v></c></row><row r="2"><c><v>2</v></c></row>)")));
  WorkbookReader reader;
  ASSERT_TRUE(reader.Open(path).ok());
  int calls = 0;
  // The first call makes calls 1, and 1 < 1 is false, so the callback asks to stop at once. The
  // second row must not be delivered, and stopping early still counts as success.
  ASSERT_TRUE(reader.ReadSheet(0, [&](uint32_t, const std::vector<WorkbookCell>&) { return ++calls < 1; }).ok());
  EXPECT_EQ(calls, 1);
}

// Each damaged or hostile workbook gets its message; none is followed.
TEST(WorkbookReader, RefusesDamagedAndHostileWorkbooks) {
  // Expanded, lol2 would be only four copies of "lol", far below any size limit worth setting. The
  // refusal must therefore come from the declaration itself and not from the amount of text.
  const std::string laughs =
      R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]>)"
      R"(<workbook><sheets><sheet name="&lol2;" r:id="rId1"/></sheets></workbook>)";
  const std::string external =
      R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY x SYSTEM "file:///etc/passwd">]><workbook>&x;</workbook>)";
  struct Case {
    const char* what;
    Parts parts;  // empty: the bytes of raw
    std::string raw;
    size_t sheet;
    WorkbookLimits limits;
    // Only the start of the message is compared, so a case may end where the wording of the XML
    // parser begins.
    std::string message;  // after "PATH"
  };
  Parts no_workbook = WorkbookParts(Sheet(""));
  no_workbook.erase(no_workbook.begin() + 2);
  Parts laughing = WorkbookParts(Sheet(""));
  laughing[2].second = laughs;
  Parts fetching = WorkbookParts(Sheet(""));
  fetching[2].second = external;
  Parts no_rels = WorkbookParts(Sheet(""));
  no_rels.erase(no_rels.begin() + 3);
  WorkbookLimits small_part;
  // The 200 rows take about 6700 bytes, well over this limit, while the fixed parts each stay
  // under it. So the message names the sheet.
  small_part.part_bytes = 4000;
  WorkbookLimits small_total;
  small_total.total_bytes = 3000;
  WorkbookLimits small_strings;
  // "fSR.1" has 5 bytes and "Veloce " 7, so the second string already brings the sum to 12, past
  // the limit of 8.
  small_strings.shared_string_bytes = 8;
  const std::string big_rows = [] {
    std::string rows;
    for (int i = 1; i <= 200; ++i) rows += "<row r=\"" + std::to_string(i) + "\"><c><v>1</v></c></row>";
    return Sheet(rows);
  }();
  // Each case breaks one thing and leaves the other parts whole, so that its message can have only
  // one cause. The grid cases sit just past the edge: XFE follows the last column XFD, and 1048577
  // follows the last row, 1048576.
  const std::vector<Case> cases = {
      {"no archive", {}, "PK but no zip at all", 0, {}, ": not a workbook: it is no ZIP archive"},
      {"an empty file", {}, "", 0, {}, ": not a workbook: it is no ZIP archive"},
      {"no workbook part", no_workbook, "", 0, {}, ": not a workbook: it has no workbook part"},
      {"entities", laughing, "", 0, {},
       ": a damaged workbook: its part xl/workbook.xml: a document type declaration, which a workbook never has"},
      {"an external entity", fetching, "", 0, {},
       ": a damaged workbook: its part xl/workbook.xml: a document type declaration, which a workbook never has"},
      {"no relationships of the workbook", no_rels, "", 0, {},
       ": a damaged workbook: it has no part xl/_rels/workbook.xml.rels"},
      {"no XML", WorkbookParts("<worksheet><sheetData><row>"), "", 0, {},
       ": a damaged workbook: its part xl/worksheets/sheet1.xml is no XML (line 1: "},
      {"a shared string that isn't there", WorkbookParts(Sheet(R"(<row><c t="s"><v>9</v></c></row>)")), "", 0, {},
       ": a damaged workbook: its part xl/worksheets/sheet1.xml: a cell refers to shared string 9, which isn't there"},
      {"a column beyond the grid", WorkbookParts(Sheet(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")), "", 0, {},
       ": a damaged workbook: its part xl/worksheets/sheet1.xml: a cell reference out of its row or the grid: XFE1"},
      {"a row beyond the grid", WorkbookParts(Sheet(R"(<row r="1048577"><c><v>1</v></c></row>)")), "", 0, {},
       ": a damaged workbook: its part xl/worksheets/sheet1.xml: a row number out of the grid: 1048577"},
      {"a cell of another row", WorkbookParts(Sheet(R"(<row r="1"><c r="A2"><v>1</v></c></row>)")), "", 0, {},
       ": a damaged workbook: its part xl/worksheets/sheet1.xml: a cell reference out of its row or the grid: A2"},
      {"rows out of order", WorkbookParts(Sheet(R"(<row r="5"><c><v>1</v></c></row><row r="3"><c><v>1</v></c></row>)")),
       "", 0, {},
       ": a damaged workbook: its part xl/worksheets/sheet1.xml: row 3 after row 5: the rows are out of order"},
      {"a row twice", WorkbookParts(Sheet(R"(<row r="2"><c><v>1</v></c></row><row r="2"><c><v>1</v></c></row>)")),
       "", 0, {},
       ": a damaged workbook: its part xl/worksheets/sheet1.xml: row 2 after row 2: the rows are out of order"},
      {"a cell twice", WorkbookParts(Sheet(R"(<row r="1"><c r="B1"><v>1</v></c><c r="B1"><v>2</v></c></row>)")), "",
       0, {}, ": a damaged workbook: its part xl/worksheets/sheet1.xml: two cells at B1"},
      {"a part inflating too far", WorkbookParts(big_rows), "", 0, small_part,
       ": a damaged workbook: its part xl/worksheets/sheet1.xml inflates to more than 4000 bytes"},
      {"parts inflating too far together", WorkbookParts(big_rows), "", 0, small_total,
       ": a damaged workbook: its parts inflate to more than 3000 bytes"},
      {"shared strings too large", WorkbookParts(Sheet("")), "", 0, small_strings,
       ": a damaged workbook: its part xl/sharedStrings.xml: its shared strings hold more than 8 bytes"},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / (std::string(c.what) + ".xlsx");
    if (c.parts.empty()) {
      testing::WriteFile(path, c.raw);
    } else {
      WriteZip(path, c.parts);
    }
    std::vector<ReadRow> rows;
    const Status status = ReadAll(path, c.sheet, &rows, c.limits);
    // An ASSERT in the loop ends the whole test, so later cases don't run after a workbook is
    // wrongly accepted. The trace above names the case at fault.
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message().substr(0, path.size() + c.message.size()), path + c.message) << status.message();
  }
}

TEST(WorkbookReader, AMissingFileIsAnOpenError) {
  testing::TempDir dir;
  WorkbookReader reader;
  const Status status = reader.Open(dir / "none.xlsx");
  ASSERT_FALSE(status.ok());
  // A file that can't be opened is told apart from one that is no archive: this message has its
  // own form, without "not a workbook".
  EXPECT_EQ(status.message(), dir / "none.xlsx" + " - File Open Error");
}

// A workbook cut short at any length is refused, never read past its end;
// only a cut inside the archive's end record (its last 22 bytes), which
// leaves every part whole, may still read, and then reads the same.
TEST(WorkbookReader, EveryTruncationIsRefusedCleanly) {
  testing::TempDir dir;
  const std::string whole = dir / "whole.xlsx";
  WriteZip(whole, WorkbookParts(Sheet(R"(<row r="1"><c t="s"><v>0</v></c></row><row r="2"><c><v>3.5</v></c></row>)")));
  const std::string bytes = testing::ReadFile(whole);
  std::vector<ReadRow> all;
  // The whole archive has to read first; its rows are the measure for the cuts that still read.
  ASSERT_TRUE(ReadAll(whole, 0, &all).ok());
  const std::string cut = dir / "cut.xlsx";
  for (size_t size = 0; size < bytes.size(); ++size) {
    testing::WriteFile(cut, bytes.substr(0, size));
    std::vector<ReadRow> rows;
    const Status status = ReadAll(cut, 0, &rows);
    // The subtraction is unsigned and would wrap for fewer than 22 bytes, but an archive of eight
    // parts is far longer. A cut that drops exactly the end record already falls to the second
    // branch, where either outcome is accepted.
    if (size < bytes.size() - 22) {
      EXPECT_FALSE(status.ok()) << size;
    } else if (status.ok()) {
      ASSERT_EQ(rows.size(), all.size());
      for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].cells.size(), all[r].cells.size());
    }
  }
}

TEST(WorkbookReader, ColumnNames) {
  // Columns count from 0, and the letters have no zero digit: after Z (25) comes AA (26), not BA.
  // The two-letter names end at 26 + 26 * 26 - 1 = 701, so 702 is AAA. 16383 is the last column of
  // the grid.
  const std::vector<std::pair<uint32_t, std::string>> cases = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const auto& c : cases) EXPECT_EQ(ColumnName(c.first), c.second);
}

}  // namespace
}  // namespace kestrin
