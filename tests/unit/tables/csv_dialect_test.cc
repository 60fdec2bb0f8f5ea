// The two CSV forms: told apart by the header, and number cells read in
// each, with the refusals that name what a spreadsheet did.
#include "tables/csv_dialect.h"

#include <gtest/gtest.h>

#include "fields/split_table.h"
#include "fields/table_fields.h"

namespace kestrin {
namespace {

TEST(CsvDialect, TheHeaderTellsTheForm) {
  // The field names of split 5 are what the header is matched against; a separator counts through
  // the known names it sets apart.
  const std::vector<const Field*> fields = TableFields(*FindSplit(5));  // row,word0,word1,value,state,wr,ofs0A
  struct Case {
    const char* header;
    CsvDialect dialect;
  };
  // The first two cases carry the other separator in their data row, so a detector that looked
  // past the header would get them wrong. Blanks around names, quotes and a byte order mark don't
  // hide a name, and comma is the answer when no name is recognized.
  const Case cases[] = {
      {"row,word0,word1,value,state,wr,ofs0A\r\n0000;1\r\n", CsvDialect::kComma},
      {"row;word0;word1;value;state;wr;ofs0A\r\n0000,1\r\n", CsvDialect::kSemicolon},
      // As LibreOffice writes it: every name quoted.
      {"\"row\";\"word0\";\"word1\";\"value\";\"state\";\"wr\";\"ofs0A\"\r\n", CsvDialect::kSemicolon},
      {"\xEF\xBB\xBF" "word0 ; state\r\n", CsvDialect::kSemicolon},
      // Names with ',' in between are the table's at ','; no name at all is
      // left to the header's own messages.
      {"word0,state;wr\r\n", CsvDialect::kComma},
      {"a;b;c\r\n", CsvDialect::kComma},
      {"", CsvDialect::kComma},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectCsvDialect(c.header, fields), c.dialect) << c.header;
}

TEST(CsvDialect, NumberCellsInEachForm) {
  const std::string comma_hint =
      "a decimal comma: a spreadsheet with a decimal comma saved the file; save it with '.' as the decimal "
      "separator, or as CSV with ';' between values";
  const std::string point_hint =
      "a '.' in a file with decimal commas: a number with a thousands separator, or decimals after a point? "
      "give the column a number format without thousands separators, or write the decimals after a comma";
  struct Case {
    CsvDialect dialect;
    const char* cell;
    bool ok;
    std::string number_or_why;
  };
  // With semicolons, a point followed by groups of three digits is a thousands separator if a
  // decimal comma comes after it: "1.234,5" loses the point and becomes "1234.5". Without the
  // comma, "1.234" could be 1234 or 1.234 and is refused, while "4.8" can't be grouped digits and
  // passes. True doesn't mean the cell is a number: "1,2,3" is handed on unchanged for the parser
  // to refuse.
  const Case cases[] = {
      {CsvDialect::kComma, "1.5", true, "1.5"},
      {CsvDialect::kComma, "-12", true, "-12"},
      {CsvDialect::kComma, "1,5", false, comma_hint},
      {CsvDialect::kComma, "1.234,5", false, comma_hint},
      {CsvDialect::kComma, "a,b", true, "a,b"},  // no number: the parser's message
      {CsvDialect::kSemicolon, "1,5", true, "1.5"},
      {CsvDialect::kSemicolon, "-0,25", true, "-0.25"},
      {CsvDialect::kSemicolon, ",5", true, ".5"},
      {CsvDialect::kSemicolon, "1.234,5", true, "1234.5"},
      {CsvDialect::kSemicolon, "12", true, "12"},
      // Text the spreadsheet kept as the export wrote it.
      {CsvDialect::kSemicolon, "4.8", true, "4.8"},
      {CsvDialect::kSemicolon, "100.0", true, "100.0"},
      {CsvDialect::kSemicolon, "1.234", false, point_hint},
      {CsvDialect::kSemicolon, "1.234.567", false, point_hint},
      {CsvDialect::kSemicolon, "1,2,3", true, "1,2,3"},
      {CsvDialect::kSemicolon, "12.5,3", true, "12.5,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // Declared inside the loop, so each case starts with empty strings. number is a view that owns
    // no bytes; room has to outlive its last use below.
    std::string room, why;
    std::string_view number;
    const bool ok = DialectNumber(c.dialect, c.cell, &room, &number, &why);
    EXPECT_EQ(ok, c.ok);
    // One column holds either result: the number if the call should succeed, the reason if it
    // should refuse.
    EXPECT_EQ(ok ? std::string(number) : why, c.number_or_why);
  }
}

// The cell is suspect when it equals the exported number with its point removed, and that number
// had exactly three decimals.
TEST(CsvDialect, ThreeDecimalsReadAsThousands) {
  struct Case {
    const char* cell;
    const char* exported;
    bool refused;
  };
  // "0.500" without its point is 0500, so 500 is refused; "-0.001" gives -1 in the same way. "0"
  // for "0.000" passes because the value is the same either way, and "-13500" for "13.500" passes
  // because the signs differ. An empty exported text leaves nothing to compare with.
  const Case cases[] = {
      {"13500", "13.500", true}, {"500", "0.500", true},    {"-1", "-0.001", true},  {"50000", "50.000", true},
      {"13.5", "13.500", false}, {"13500", "13.50", false}, {"0", "0.000", false},   {"135", "13.500", false},
      {"1350", "13.500", false}, {"13500", "", false},      {"-13500", "13.500", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(ThousandsFromDecimals(c.cell, c.exported, &why), c.refused) << c.cell << " for " << c.exported;
  }
  std::string why;
  // ASSERT, because the text compared next is filled in only when the cell is refused.
  ASSERT_TRUE(ThousandsFromDecimals("13500", "13.500", &why));
  EXPECT_EQ(why,
            "probably 13.500, read by a spreadsheet as 13500 (its '.' taken as a thousands separator): open the "
            "exported CSV file with English as its language, or import the workbook; write 13500.000 where 13500 "
            "is meant (or give --accept-suspect-columns)");
}

}  // namespace
}  // namespace kestrin
