// What a spreadsheet does to values it reads and saves again, told from
// the value that was exported and the one that came back: the import then
// refuses the change with what probably happened, or (for codes) takes the
// value back.
#ifndef KESTRIN_TABLES_SPREADSHEET_DAMAGE_H
#define KESTRIN_TABLES_SPREADSHEET_DAMAGE_H

#include <string_view>

namespace kestrin {

// True when new_text is old_text (a number with three decimals, "10.000")
// with its point read as a thousands separator: "10000". Leading zeros
// and a minus sign are allowed for.
bool PointReadAsThousandsSeparator(std::string_view old_text, std::string_view new_text);

// True when new_text is old_text (a number with decimals, "3.55") rounded
// to fewer decimals ("3.6", "4"), as a number format with fewer places
// shows it and a CSV file saves it.
bool DecimalsCut(std::string_view old_text, std::string_view new_text);

// A number as a spreadsheet writes one into a CSV file ("90", "9.00E+01",
// "1E+05", "704"): digits, a point and digits, an exponent.
bool SpreadsheetNumberText(std::string_view text, double* value);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_SPREADSHEET_DAMAGE_H
