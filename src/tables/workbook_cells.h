// A workbook cell read as a field's value text, the form the rest of the
// import checks: numbers from their stored value, codes and names from
// their text, and what a spreadsheet probably did where the cell's type
// doesn't fit the field.
#ifndef KESTRIN_TABLES_WORKBOOK_CELLS_H
#define KESTRIN_TABLES_WORKBOOK_CELLS_H

#include <string>
#include <string_view>

#include "fields/field.h"
#include "tables/workbook_reader.h"

namespace kestrin {

// The number a spreadsheet makes of a code when it reads it as one: digits
// alone ("0704" is 704), or digits, E and digits ("0E00" is 0, "9E01" is 90).
// False for a code it keeps as text ("00FF", "E5").
bool SpreadsheetNumberOfCode(std::string_view code, double* value);

struct CellReading {
  bool ok = false;
  std::string text;  // the value text (ok), else the cell's value as the problem shows it
  std::string why;   // the problem when not ok
  // A number that is exactly what a spreadsheet makes of the row's current
  // code: the code is taken unchanged.
  bool code_from_number = false;
};

// Reads cell as field's value text. current_text: the value text the row
// shows now (what the export wrote into the cell).
//   - a number for a number field: the nearest step of the field's scale
//     when it lies within a rounding error of one (5.500000000000001 is
//     5.5), else refused as not on the field's scale; a date or time is
//     refused;
//   - a number for a code: the current code when the number is exactly
//     what a spreadsheet makes of it, else refused;
//   - text for a number field, a truth value, an error, a formula without
//     a saved result: refused, each saying what probably happened.
CellReading ReadCell(const Field& field, const WorkbookCell& cell, std::string_view current_text);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_WORKBOOK_CELLS_H
