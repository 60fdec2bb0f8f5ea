/*
 * Turns a workbook cell into the text of a field's value, or into a refusal with its reason.
 * ReadCell sorts by the cell's type first: formulas without a result, errors and truth values are
 * refused whatever the field, while text and numbers are judged by the form of the field's values.
 * A number field gets its number rounded to the field's decimals; a code field takes a number only
 * when the row's current code reads as that same number.
 */
#include "tables/workbook_cells.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "fields/field_kind.h"
#include "platform/convert.h"
#include "tables/spreadsheet_dates.h"

namespace kestrin {

namespace {

// The whole text must be one finite number: from_chars stops at the first character it can't use
// and also reads "inf" and "nan", so both the end and the value are checked.
bool ParseNumber(std::string_view text, double* value) {
  text = Trim(text);
  if (text.empty()) return false;
  // from_chars takes a minus sign but no plus.
  if (text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(*value);
}

// The shortest text that reads back as v ("704", "0.1", "1e+20").
std::string ShortestText(double v) {
  // The shortest form of a double needs far fewer than 64 characters, so to_chars can't run out of
  // room.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

CellReading Refused(const WorkbookCell& cell, std::string why) {
  CellReading r;
  r.text = cell.text;
  r.why = std::move(why);
  return r;
}

CellReading Taken(std::string text) {
  CellReading r;
  r.ok = true;
  r.text = std::move(text);
  return r;
}

// A number cell of a number field: its nearest step, when it lies within a
// rounding error of one.
CellReading NumberOfNumberField(const Field& field, const WorkbookCell& cell, double v) {
  const FieldScale s = ScaleOf(field);
  double units = v;
  for (int i = 0; i < s.places; ++i) units *= 10;
  // Past 2^53 a double no longer holds every whole number; nothing a field
  // holds comes near.
  if (std::fabs(units) > 9.0e15) {
    if (field.shown == Shown::kDecimal || field.shown == Shown::kScaled) {
      const ValueRange range = StoredRange(field);
      return Refused(cell, "out of range (" + ShownUnitsText(field, range.low) + " to " +
                               ShownUnitsText(field, range.high) + ")");
    }
    return Refused(cell, "out of range");
  }
  const double nearest = std::nearbyint(units);
  // The relative part covers the rounding of the double and of the multiplications, the fixed part
  // values near zero. With one decimal, 35.55 gives about 355.5 units, half a unit off, and is
  // refused.
  const double tolerance = 1e-9 + std::fabs(units) * 8 * DBL_EPSILON;
  if (std::fabs(units - nearest) > tolerance) {
    if (s.places == 0 && s.step == 1) return Refused(cell, "not a whole number");
    return Refused(cell, "not on the field's scale (steps of " + ScaleStepText(field) + ")");
  }
  // The text is made from the whole units, so a stored 0.30000000000000004 comes out as 3 units of
  // a tenth. The limit above keeps the cast within int64.
  return Taken(UnitsText(static_cast<int64_t>(nearest), s.places));
}

}  // namespace

// Takes digits, or digits, one E and digits: "1E05" gives 100000 and "0012" gives 12, while "E5",
// "1E" and "1A" fail.
bool SpreadsheetNumberOfCode(std::string_view code, double* value) {
  code = Trim(code);
  size_t i = 0;
  while (i < code.size() && code[i] >= '0' && code[i] <= '9') ++i;
  if (i == 0) return false;
  if (i < code.size()) {
    if (code[i] != 'E' && code[i] != 'e') return false;
    size_t k = i + 1;
    if (k == code.size()) return false;
    while (k < code.size() && code[k] >= '0' && code[k] <= '9') ++k;
    if (k != code.size()) return false;
  }
  const auto result = std::from_chars(code.data(), code.data() + code.size(), *value);
  return result.ec == std::errc() && result.ptr == code.data() + code.size();
}

CellReading ReadCell(const Field& field, const WorkbookCell& cell, std::string_view current_text) {
  const ValueForm form = ValueFormOf(field);
  switch (cell.type) {
    case WorkbookCell::Type::kFormulaWithoutValue:
      return Refused(cell, "a formula without a saved result: recalculate the workbook and save it again");
    case WorkbookCell::Type::kError:
      return Refused(cell, "an error value: the cell's formula failed; enter the value instead");
    case WorkbookCell::Type::kBoolean:
      return Refused(cell, "a truth value, not a value of this field: enter the value again");
    case WorkbookCell::Type::kText:
      // Blank text isn't refused here, even for a number field; it's passed on as it stands.
      if (form == ValueForm::kNumber && !Trim(cell.text).empty()) {
        // A date as text: pasted, or saved so by a spreadsheet that read
        // the value as a date.
        if (LooksLikeDateOrTime(cell.text)) {
          return Refused(cell, DateWhereNumberBelongs("", "format the cell as a number and enter the value again"));
        }
        return Refused(cell,
                       "a text, not a number: the cell holds text (typed into a cell formatted as text, or "
                       "pasted); format the cell as a number and enter the value again");
      }
      return Taken(cell.text);
    case WorkbookCell::Type::kNumber:
      break;
  }

  double v = 0;
  // This comes before the number is parsed: a date's serial is a plain number and could otherwise
  // pass as a value.
  if (cell.date) {
    if (form == ValueForm::kText) return Taken(cell.text);
    const std::string date = DateOfSerial(cell.text);
    return Refused(cell, form == ValueForm::kNumber
                             ? DateWhereNumberBelongs(date, "format the column as a number and enter the value again")
                             : DateWhereCodeBelongs(date, "format the column as text and enter the code again"));
  }
  if (!ParseNumber(cell.text, &v)) return Refused(cell, "not a number");
  switch (form) {
    case ValueForm::kNumber:
      return NumberOfNumberField(field, cell, v);
    case ValueForm::kText:
      return Taken(ShortestText(v));
    case ValueForm::kHexDigits:
      break;
  }
  double current = 0;
  // Several codes give the same number ("5" and "0005" both 5), so a number alone can't tell which
  // was meant. Only the current code can be restored: 100000 over "1E05" yields "1E05", marked as
  // code_from_number.
  if (SpreadsheetNumberOfCode(current_text, &current) && current == v) {
    CellReading r = Taken(std::string(current_text));
    r.code_from_number = true;
    return r;
  }
  return Refused(cell,
                 "a number where a code belongs: a spreadsheet probably read a code as a number; format the "
                 "column as text and enter the code again");
}

}  // namespace kestrin
