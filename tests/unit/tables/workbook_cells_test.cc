// A workbook's cells read as value texts: the stored number snapped to the
// field's scale within a rounding error, codes a spreadsheet made into
// numbers taken back only when they are exactly the current code, and every
// other misfit refused with what probably happened.
#include "tables/workbook_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

const Field kTenths{"fSR.1", Width::kByte, 31, Shown::kScaled, " fSR %4.1f", 0.1};
const Field kTwentieths{"grip", Width::kByte, 3, Shown::kScaled, " %4.2f", 0.05};
const Field kWhole{"wgt", Width::kWord, 14, Shown::kDecimal, " wgt:%4d"};
const Field kThousandths{"value", Width::kInt32, 4, Shown::kScaled, " %7.3f", 0.001};
const Field kCode{"word0", Width::kWord, 0, Shown::kHex, " %04X"};
const Field kName{"name1", Width::kNone, -1, Shown::kName, " %s", 0, 0, 1, Layout::kPrintf, nullptr, "name1.idx"};

WorkbookCell Cell(WorkbookCell::Type type, std::string text, bool date = false) {
  WorkbookCell c;
  c.type = type;
  c.text = std::move(text);
  c.date = date;
  return c;
}
WorkbookCell Number(std::string text, bool date = false) { return Cell(WorkbookCell::Type::kNumber, std::move(text), date); }
WorkbookCell Text(std::string text) { return Cell(WorkbookCell::Type::kText, std::move(text)); }

TEST(WorkbookCells, ReadsOrRefusesEachCell) {
  struct Case {
    const Field* field;
    WorkbookCell cell;
    std::string current;
    bool ok;
    std::string text_or_why;  // the value text, or the start of why
    bool code_from_number = false;
  };
  const std::vector<Case> cases = {
      // Numbers on the scale, with the noise of spreadsheet arithmetic.
      {&kTenths, Number("3.5"), "", true, "3.5"},
      {&kTenths, Number("5.500000000000001"), "", true, "5.5"},
      {&kTenths, Number("2.0999999999999996"), "", true, "2.1"},
      {&kTenths, Number("25"), "", true, "25.0"},
      {&kTenths, Number("-0"), "", true, "0.0"},
      {&kTwentieths, Number("0.35000000000000003"), "", true, "0.35"},
      {&kThousandths, Number("10"), "", true, "10.000"},
      {&kThousandths, Number("-2147483.648"), "", true, "-2147483.648"},
      {&kWhole, Number("1200"), "", true, "1200"},
      {&kWhole, Number("1.2E+3"), "", true, "1200"},
      // Off the scale: refused, not rounded.
      {&kTenths, Number("3.55"), "", false, "not on the field's scale (steps of 0.1)"},
      {&kTenths, Number("3.5001"), "", false, "not on the field's scale"},
      {&kWhole, Number("12.5"), "", false, "not a whole number"},
      {&kWhole, Number("1E+300"), "", false, "out of range (0 to 65535)"},
      // What a spreadsheet did.
      {&kTenths, Number("45000", true), "", false, "a date or time (the date 2023-03-15), not a number"},
      {&kTenths, Number("45000.5", true), "", false, "a date or time (the date 2023-03-15 12:00), not a number"},
      {&kTenths, Number("0.25", true), "", false, "a date or time (the time 06:00), not a number"},
      {&kTenths, Number("1", true), "", false, "a date or time (the date 1899-12-31), not a number"},
      {&kTenths, Text("3.5"), "", false, "a text, not a number"},
      {&kTenths, Text("05.05.2023"), "", false, "a date or time, not a number"},
      {&kTenths, Text(""), "", true, ""},
      {&kTenths, Cell(WorkbookCell::Type::kBoolean, "TRUE"), "", false, "a truth value"},
      {&kTenths, Cell(WorkbookCell::Type::kError, "#REF!"), "", false, "an error value"},
      {&kTenths, Cell(WorkbookCell::Type::kFormulaWithoutValue, ""), "", false, "a formula without a saved result"},
      // Codes: text as it is; a number only when it is exactly what a
      // spreadsheet makes of the row's current code.
      {&kCode, Text("0E00"), "0E00", true, "0E00"},
      {&kCode, Text("12ab"), "0E00", true, "12ab"},
      {&kCode, Number("0"), "0E00", true, "0E00", true},
      {&kCode, Number("90"), "9E01", true, "9E01", true},
      {&kCode, Number("704"), "0704", true, "0704", true},
      {&kCode, Number("705"), "0704", false, "a number where a code belongs"},
      {&kCode, Number("0"), "0000", true, "0000", true},
      {&kCode, Number("0"), "00FF", false, "a number where a code belongs"},
      {&kCode, Number("0"), "", false, "a number where a code belongs"},
      {&kCode, Number("45000", true), "0704", false, "a date or time (the date 2023-03-15), not a code"},
      // Names: a number is its shortest text.
      {&kName, Number("300"), "Zefiro", true, "300"},
      {&kName, Number("0.1"), "Zefiro", true, "0.1"},
      {&kName, Text("Zéfiro"), "Zefiro", true, "Zéfiro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field->name) + " '" + c.cell.text + "'" + (c.cell.date ? " (date)" : "") +
                 " current '" + c.current + "'");
    const CellReading r = ReadCell(*c.field, c.cell, c.current);
    EXPECT_EQ(r.ok, c.ok) << r.why;
    if (c.ok) {
      EXPECT_EQ(r.text, c.text_or_why);
      EXPECT_EQ(r.code_from_number, c.code_from_number);
    } else {
      EXPECT_EQ(r.why.substr(0, c.text_or_why.size()), c.text_or_why) << r.why;
      EXPECT_EQ(r.text, c.cell.text);  // the problem shows the cell's own value
    }
  }
}

TEST(WorkbookCells, WhatASpreadsheetMakesOfACode) {
  struct Case {
    const char* code;
    bool number;
    double value;
  };
  const std::vector<Case> cases = {{"0704", true, 704}, {"0E00", true, 0},  {"9E01", true, 90},
                                   {"1E05", true, 1e5}, {"0000", true, 0},  {"00FF", false, 0},
                                   {"E5", false, 0},    {"1E", false, 0},   {"12AB", false, 0},
                                   {"", false, 0},      {"1E+5", false, 0}, {"1.5", false, 0}};
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(SpreadsheetNumberOfCode(c.code, &v), c.number) << c.code;
    if (c.number) {
      EXPECT_EQ(v, c.value) << c.code;
    }
  }
}

}  // namespace
}  // namespace kestrin
